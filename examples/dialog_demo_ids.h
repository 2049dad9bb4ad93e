// Resource and control identifiers shared by dialog_demo.rc and dialog_demo.cpp.
#pragma once

#define IDD_DEMO 100

#define IDC_NAME_LABEL 1001
#define IDC_NAME 1002
#define IDC_LANGUAGE_LABEL 1003
#define IDC_LANGUAGE 1004
#define IDC_OPTIONS 1005
#define IDC_REMEMBER 1006
#define IDC_START_MINIMISED 1007
#define IDC_SWITCH 1008
