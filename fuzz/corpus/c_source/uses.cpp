// Keys in calls of getString and TR.
#include "hshtab.h"
#define TR(x) getString(NULL, x)
static const char* raw = R"(getString(s, "IDS_NOT_A_CALL"))";
void show(const StringSet* s) {
    puts(getString(s, "IDS_OK"));
    puts(getString(s, "IDS_" "JOINED"));
    puts(getString(s, u8"IDS_UTF8"));
    puts(getString(s, "IDS_\x41\101"));
    puts(getString(s, variable));
    puts(TR("IDS_TR"));
    puts(getString(/* set */ s, L"IDS_WIDE"));
    char c = '"'; /* "IDS_IN_COMMENT" */
}
