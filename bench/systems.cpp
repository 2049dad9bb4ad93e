// The compared lookup systems; see systems.h.
#include "bench/systems.h"

#include <fcntl.h>
#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace hshtab::bench {

// Prepares each compared system in its constructor, which throws when the system cannot be set up,
// so that find() does nothing but the lookup. The gettext lookup also depends on the process
// locale, so useMessagesLocale() has to succeed before its first find().
HshtabLookup::HshtabLookup(const std::filesystem::path& table)
    : set_(initStringSet(table.c_str())) {
    if (!set_) throw std::runtime_error("initStringSet failed");
}

void useMessagesLocale(const std::filesystem::path& scratch) {
    constexpr const char* kLocale = "de_DE.UTF-8";
    ::unsetenv("LANGUAGE");  // would override the locale for gettext
    // An installed locale is used as it is; only without one is it generated, and LOCPATH then has
    // to be set before the second attempt.
    if (!std::setlocale(LC_MESSAGES, kLocale)) {
        const auto folder = scratch / "locales";
        std::filesystem::create_directories(folder);
        // localedef reports warnings through its exit status; the setlocale below decides.
        std::system(("localedef -c -i de_DE -f UTF-8 '" + (folder / kLocale).string() +
                     "' >/dev/null 2>&1").c_str());
        ::setenv("LOCPATH", folder.c_str(), 1);
        if (!std::setlocale(LC_MESSAGES, kLocale))
            throw std::runtime_error("cannot make the de_DE.UTF-8 locale with localedef");
    }
    // gettext converts its texts to the character set of LC_CTYPE, so this keeps them UTF-8.
    if (!std::setlocale(LC_CTYPE, kLocale)) throw std::runtime_error("no LC_CTYPE for de_DE.UTF-8");
}

GettextLookup::GettextLookup(const std::filesystem::path& po,
                             const std::filesystem::path& messages, std::string domain)
    : domain_(std::move(domain)) {
    // gettext falls back from de_DE.UTF-8 to the plain language, so a folder named "de" is found.
    const auto folder = messages / "de" / "LC_MESSAGES";
    std::filesystem::create_directories(folder);
    runCommand("msgfmt -o '" + (folder / (domain_ + ".mo")).string() + "' '" + po.string() + "'");
    if (!bindtextdomain(domain_.c_str(), messages.c_str()))
        throw std::runtime_error("bindtextdomain failed");
}

// dgettext returns the key pointer itself when there is no translation.
const char* GettextLookup::find(const char* key) const { return dgettext(domain_.c_str(), key); }

CdbLookup::CdbLookup(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDONLY)) {
    if (fd_ < 0 || cdb_init(&db_, fd_) != 0) throw std::runtime_error("cannot open " + file.string());
}

CdbLookup::~CdbLookup() {
    cdb_free(&db_);
    ::close(fd_);
}

const char* CdbLookup::find(const char* key) const {
    // Zero means no such key and a negative result an error; both return the key.
    if (cdb_find(&db_, key, unsigned(std::strlen(key))) <= 0) return key;
    return static_cast<const char*>(cdb_getdata(&db_));
}

MapLookup::MapLookup(const Catalog& catalog) {
    map_.reserve(catalog.entries.size());
    // The map holds views and pointers into `catalog`, which must outlive it unchanged. Of
    // duplicate keys, the first stays.
    for (const auto& entry : catalog.entries) map_.emplace(entry.key, entry.value.c_str());
}

void failCheck(const char* name, const std::string& key, const char* what) {
    throw std::runtime_error(std::string(name) + ": " + what + " for " + key);
}

}  // namespace hshtab::bench
