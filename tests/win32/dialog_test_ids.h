// Resource and control identifiers shared by dialog_test.rc and dialog_test.cpp.
#pragma once

#define IDD_MAIN 100
#define IDD_CHILD 101

#define IDC_OK 1001
#define IDC_CANCEL 1002
#define IDC_LABEL 1003
#define IDC_SPACED 1004
#define IDC_EMPTY 1005
#define IDC_EDIT 1006
#define IDC_COMBO 1007
#define IDC_LIST 1008
#define IDC_BOX 1009
#define IDC_RICHEDIT 1010
#define IDC_COMBOEX 1011
#define IDC_EMPTY_COUNTED 1012
#define IDC_SPACED_COUNTED 1013
#define IDC_NEXT 1014

// The identifiers from 1001 run on without a gap to 1014, and these start again at 1101, so no
// control number occurs twice in this list.
#define IDC_CHILD_OK 1101
#define IDC_CHILD_LABEL 1102
#define IDC_CHILD_EDIT 1103
