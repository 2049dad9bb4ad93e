// The whole-table check; see table_check.h.
#include "catalog/table_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "catalog/duplicate_keys.h"
#include "format/key_rule.h"
#include "format/table_format.h"
#include "format/table_view.h"

namespace hshtab::catalog {

using namespace format;

// `offset` counts from the start of the bucket, `fileOffset` from the start of the file. The
// source writer uses this too, so both name a record alike.
std::string bucketPlace(int bucket, std::size_t offset, std::size_t fileOffset) {
    return "bucket " + std::to_string(bucket) + ", offset " + std::to_string(offset) + " (byte " +
           std::to_string(fileOffset) + ")";
}

namespace {

std::string number(std::size_t n) { return std::to_string(n); }

std::string hexByte(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", byte);
    return text;
}

// Collects the findings of one table; each check appends what it finds.
class Checker {
public:
    Checker(std::span<const std::uint8_t> file, base::FindingSink& sink, const std::string& name)
        : file_(file), sink_(sink), name_(name) {}

    // The first two checks must pass before the rest may run: they make sure the file reaches the
    // data area, and they fill offsets_. Call it once, since it moves the result out.
    TableCheck run() {
        if (checkHeader() && checkOffsetTable()) {
            checkCut();
            for (int bucket = 0; bucket < kBucketCount; ++bucket) checkBucket(bucket);
            checkDataEnd();
        }
        return std::move(result_);
    }

private:
    void report(base::Severity severity, std::string place, base::FindingCode code, std::string message) {
        result_.damages += severity == base::Severity::error;
        sink_.report({name_, 0, std::move(place), severity, code, std::move(message)});
    }
    void frameDamage(std::size_t fileOffset, std::string message) {
        report(base::Severity::error, "byte " + number(fileOffset), "damaged-frame", std::move(message));
    }
    void recordFinding(base::Severity severity, int bucket, std::size_t offset, base::FindingCode code, std::string message) {
        const std::size_t fileOffset = kDataStart + offsets_[std::size_t(bucket)] + offset;
        report(severity, bucketPlace(bucket, offset, fileOffset), code, std::move(message));
    }

    // False when too little of the file is left to go on.
    bool checkHeader() {
        if (file_.size() < kHeaderSize) {
            frameDamage(file_.size(), "the file is " + number(file_.size()) +
                                          " bytes long, shorter than the 40-byte header");
            return false;
        }
        const auto standard = TableHeader::standard().encode();
        // mismatch() has no end for the file's side, so the size test above is what keeps it
        // within the file. It stops at the first difference, so one finding stands for the whole
        // header.
        const auto differs = std::mismatch(standard.begin(), standard.end(), file_.begin());
        if (differs.first != standard.end()) {
            const auto at = std::size_t(differs.first - standard.begin());
            frameDamage(at, "not the standard table header: byte " + number(at) + " is " +
                                hexByte(*differs.second) + ", every table has " + hexByte(*differs.first));
        }
        // A header with wrong bytes is reported but does not stop the check, since the offset
        // table can still be read.
        return true;
    }

    bool checkOffsetTable() {
        if (file_.size() < kDataStart) {
            frameDamage(file_.size(), "the file ends at byte " + number(file_.size()) +
                                          ", inside the offset table (header and offsets take 976 bytes)");
            return false;
        }
        // Entry i stands at byte 40 + 4 * i. The last, entry 233, is at byte 972 and gives the end
        // of the last bucket.
        for (std::size_t i = 0; i < kOffsetCount; ++i) offsets_[i] = load32(&file_[kHeaderSize + 4 * i]);
        if (offsets_[0] != 0)
            frameDamage(kHeaderSize, "bucket 0 starts at data offset " + number(offsets_[0]) +
                                         " instead of 0; the bytes before it belong to no bucket");
        return true;
    }

    // Unsigned, so it holds only after checkOffsetTable() has found the file at least kDataStart
    // bytes long; a shorter file would wrap to a huge size.
    std::size_t dataAvailable() const { return file_.size() - kDataStart; }
    static std::size_t offsetEntry(int index) { return kHeaderSize + 4 * std::size_t(index); }

    // A file cut short names the cut once, here, and each bucket it cuts at the record it cuts.
    bool isCutShort() const { return offsets_[kBucketCount] > dataAvailable(); }

    // With a final offset of 5000 and a file of 4976 bytes, 4000 bytes of data are present and the
    // file counts as cut short.
    void checkCut() {
        if (isCutShort())
            frameDamage(file_.size(), "the file is cut short: its offset table gives a data area of " +
                                          number(offsets_[kBucketCount]) + " bytes, the file holds " +
                                          number(dataAvailable()));
    }

    // A bucket ends where the next begins, so its end is the next offset entry, and faults of the
    // end are placed at that entry.
    void checkBucket(int bucket) {
        const std::uint32_t begin = offsets_[std::size_t(bucket)];
        const std::uint32_t end = offsets_[std::size_t(bucket) + 1];
        // Tested first, because `end - begin` below is unsigned and would wrap.
        if (end < begin) {
            frameDamage(offsetEntry(bucket + 1),
                        "bucket " + number(std::size_t(bucket)) + " ends at data offset " + number(end) +
                            " (offset entry " + number(std::size_t(bucket) + 1) + "), before it starts at " +
                            number(begin));
        } else if (end <= dataAvailable()) {
            walkRecords(bucket, file_.subspan(kDataStart + begin, end - begin));
        } else if (isCutShort() && begin <= dataAvailable()) {
            // `begin` may equal the data available: the bucket then has no bytes left, and the cut
            // is reported before its first record.
            walkCutRecords(bucket, begin);
        } else if (!isCutShort()) {
            // The final offset fits the file here, so an end beyond the data is a wrong entry and
            // not a cut.
            frameDamage(offsetEntry(bucket + 1),
                        "bucket " + number(std::size_t(bucket)) + " runs to data offset " + number(end) +
                            " (offset entry " + number(std::size_t(bucket) + 1) +
                            "), past the end of the data area at " + number(dataAvailable()));
        }
        // A bucket wholly behind the cut has nothing left to name.
    }

    // The records of a bucket up to the end of the file, and where the cut falls.
    void walkCutRecords(int bucket, std::uint32_t begin) {
        // This bucket's end lies past the file's, so everything from `begin` on is its own.
        const auto present = file_.subspan(kDataStart + begin);
        // The fault is not reported here, or the record broken by the cut would be named twice, as
        // damaged and as cut short.
        const std::size_t stop = walkRecords(bucket, present, false);
        // A walk that used up all present bytes stopped between two records; one that stopped
        // earlier met a record that is only partly there.
        recordFinding(base::Severity::error, bucket, stop, "cut-short",
                      "the file ends " + std::string(stop == present.size() ? "before" : "inside") +
                          " this record; the bucket's last " +
                          number(offsets_[std::size_t(bucket) + 1] - begin - stop) + " bytes are missing");
    }

    // Checks the records that `bytes` holds, names a damaged one when `reportFault`, and
    // returns the offset where the walk stopped.
    std::size_t walkRecords(int bucket, std::span<const std::uint8_t> bytes, bool reportFault = true) {
        // A fresh finder for each bucket. The same key in two buckets is no duplicate here;
        // checkKey() reports the one outside its home bucket.
        DuplicateKeys duplicates;
        RecordWalker walker(bytes);
        while (const auto record = walker.next()) {
            // Counted before the checks, so records with a bad key or value are included; a
            // damaged one that next() does not return is not.
            ++result_.records;
            checkKey(bucket, *record);
            checkValue(bucket, *record);
            if (const auto first = duplicates.firstPlaceOf(record->key, record->offset))
                recordFinding(base::Severity::warning, bucket, record->offset, "duplicate-key",
                              "duplicate key " + base::quoted(record->key) + ": the record at offset " +
                                  number(*first) + " comes first, so this one is never found");
        }
        if (reportFault && walker.fault() != RecordFault::none)
            recordFinding(base::Severity::error, bucket, walker.position(), "damaged-record",
                          std::string("damaged record: ") + describe(walker.fault()));
        return walker.position();
    }

    void checkKey(int bucket, const Record& record) {
        const std::string_view key = record.key;
        std::string why;
        base::FindingCode code = "wrong-bucket";
        if (const auto fault = format::keyFault(key)) {
            why = describe(*fault);
            code = format::codeOf(*fault);
            if (*fault == format::KeyFault::holdsNul) why += " at position " + number(key.find('\0'));
        } else if (const int home = keyHash(key); home != bucket) {
            why = "belongs in bucket " + number(std::size_t(home)) + ", so lookups never find it here";
        }
        if (!why.empty()) recordFinding(base::Severity::error, bucket, record.offset, code, "key " + base::quoted(key) + " " + why);
    }

    void checkValue(int bucket, const Record& record) {
        // Names the first NUL only, counting positions from 0: in a value of "ab", NUL, "c" it is
        // position 2.
        const auto nul = record.value.find('\0');
        if (nul != record.value.npos)
            recordFinding(base::Severity::error, bucket, record.offset, "value-holds-nul",
                          "the value of key " + base::quoted(record.key) + " holds a NUL byte at position " + number(nul) +
                              ": lookups return only the bytes before it");
    }

    // The counterpart of checkCut(): a final offset below the data available leaves extra bytes,
    // one above it is a cut, and an equal one is neither. With 4000 against 4010, the finding
    // stands at byte 4976 and names 10 bytes.
    void checkDataEnd() {
        const std::uint32_t end = offsets_[kBucketCount];
        if (end < dataAvailable())
            frameDamage(kDataStart + end, number(dataAvailable() - end) + " bytes after the end of the data area (data offset " +
                                              number(end) + " in offset entry 233) belong to no bucket");
    }

    std::span<const std::uint8_t> file_;
    base::FindingSink& sink_;
    const std::string& name_;
    std::array<std::uint32_t, kOffsetCount> offsets_{};
    TableCheck result_;
};

}  // namespace

// The Checker keeps references to `sink` and `file` and a view of `bytes`, but lives only for this
// call; the result is returned by value.
TableCheck checkTable(std::span<const std::uint8_t> bytes, base::FindingSink& sink, const std::string& file) {
    return Checker(bytes, sink, file).run();
}

}  // namespace hshtab::catalog
