// Scratch values in HKEY_CURRENT_USER\SOFTWARE\Tarnvellion\<application>\lang for the tests,
// written and removed with the registry API.
#pragma once

#include <string>

#include "support/test_files.h"

namespace hshtab::testing {

// Creates the lang key of `application` (and the keys above it) when it is missing.
void createLangKey(const std::string& application);
// Stores `bytes` as the value `name` ("" is the default value) of registry type `type`,
// taken as they are: a string gets no NUL that `bytes` does not hold.
void setRegistryValue(const std::string& application, const std::string& name, unsigned long type,
                      const Bytes& bytes);
// Deletes SOFTWARE\Tarnvellion\<application> with everything below it, and
// SOFTWARE\Tarnvellion too once nothing is left in it.
void deleteApplicationKey(const std::string& application);

}  // namespace hshtab::testing
