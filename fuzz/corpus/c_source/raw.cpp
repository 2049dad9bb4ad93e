// Calls keyed by raw strings, varying prefix, delimiter, quotes and newline.
getString(s, R"(IDS_RAW)");
getString(s, LR"x(IDS_"Q")x" "B");
getString(s, u8R"(IDS_
)");
TR(uR"abc(x)abc");
