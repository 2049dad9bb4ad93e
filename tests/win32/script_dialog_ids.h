// Resource and control identifiers shared by script_dialog.rc and script_dialog_test.cpp.
#pragma once

#define IDD_SCRIPT 300
#define IDC_SC_OK 3001
#define IDC_SC_CANCEL 3002
#define IDC_SC_LABEL 3003
#define IDC_SC_EDIT 3004
#define IDC_SC_PLAIN 3005
