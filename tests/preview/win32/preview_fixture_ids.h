// Identifiers of the preview's fixture dialog (preview_fixture.rc).
#pragma once

#define IDD_FIXTURE 101
#define IDC_FIXTURE_NAME_LABEL 1001
#define IDC_FIXTURE_NAME 1002
#define IDC_FIXTURE_REMEMBER 1003
#define IDC_FIXTURE_CHART 1004
#define IDC_FIXTURE_NOTE 1005
#define IDD_FIXTURE_PAGE 102
#define IDC_FIXTURE_PAGE_OK 1011
