// The texts both dialog test suites translate with: the in-memory window tree and real dialogs.
#pragma once

#include <string>

#include "support/table_writer.h"

namespace hshtab::testing {

// A stored key longer than any text a test window starts with.
inline const std::string kLongDialogKey = "IDS_" + std::string(5000, 'L');

inline TableWriter dialogTexts() {
    return TableWriter()
        .add("IDS_TITLE", "Settings")
        .add("IDS_OK", "OK")
        .add("IDS_CANCEL", "Cancel")
        .add("IDS_LABEL", "Name:")
        .add("IDS_CHILD", "Details")
        .add("IDS_NEXT", "IDS_OK")  // a value that is itself a key: a second call goes on
        .add(kLongDialogKey, "Long");
}

}  // namespace hshtab::testing
