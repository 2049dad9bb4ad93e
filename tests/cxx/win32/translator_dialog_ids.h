// Resource and control identifiers shared by translator_dialog.rc and dialog_translator_test.cpp.
#pragma once

#define IDD_SWITCHED 200
#define IDD_SWITCHED_CHILD 201

#define IDC_SW_OK 2001
#define IDC_SW_CANCEL 2002
#define IDC_SW_LABEL 2003
#define IDC_SW_SPACED 2004
#define IDC_SW_EDIT 2005
#define IDC_SW_NEXT 2006
#define IDC_SW_COUNT 2007
#define IDC_SW_CHILD_LABEL 2101
