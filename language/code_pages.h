// Windows code pages of font character sets and of charset names. The code page of a
// language's tables is hshtab::code_page::ofLanguage (include/hshtab_code_page.hpp).
#pragma once

#include <string_view>

namespace hshtab::language {

// The code page of a GDI character-set number: ANSI (0) 1252, East European (238) 1250,
// Russian (204) 1251, Greek (161) 1253, Turkish (162) 1254, Hebrew (177) 1255, Arabic (178)
// 1256, Baltic (186) 1257, Vietnamese (163) 1258, Thai (222) 874, Shift-JIS (128) 932,
// GB2312 (134) 936, Hangul (129) 949, Big5 (136) 950, Johab (130) 1361; 0 for the others
// (DEFAULT, SYMBOL, OEM, ...), which name no code page.
int codePageForCharset(int charset);

// The Windows ANSI code page whose characters a charset name (as a PO header's Content-Type
// gives it, in any case) holds: "windows-1250" and "CP1250" 1250, likewise 874, 932, 936, 949,
// 950 and 1251 to 1258; "Shift_JIS" 932, "GB2312" and "GBK" 936, "EUC-KR" 949, "Big5" 950,
// "TIS-620" 874. 0 for every other name, UTF-8 and the ISO 8859 charsets included.
int codePageOfCharsetName(std::string_view name);

}  // namespace hshtab::language
