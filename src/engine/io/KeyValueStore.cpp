/*
 * Reads the settings file on first use, answers from memory afterwards, and writes the whole store
 * again after a change. The integer accessors call ensureLoaded() first, so m_path, m_entries and
 * m_keepFileUntouched are set before they are used. A change then stays in memory when saving is
 * off, waits for the outermost Batch, or goes to save() at once. load() and reload() flush
 * SaveWriter before touching the entries, so a pending save is not lost or read too early.
 */
#include "engine/io/KeyValueStore.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "engine/io/SaveWriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace pe {

namespace {

// Takes text only when strtoll consumes all of it and the result fits an int; out is left alone on
// failure. "0x1F" gives 31, "010" gives 10, and "2147483648" is refused.
bool parseInt(const std::string& text, int& out)
{
    if (text.empty()) {
        return false;
    }
    // Decimal, or hexadecimal with "0x" as property lists allow; never octal.
    const std::size_t digits = text[0] == '-' ? 1 : 0;
    // For a lone "-", digits equals the length, which compare still accepts without throwing.
    const bool hexadecimal = text.compare(digits, 2, "0x") == 0 || text.compare(digits, 2, "0X") == 0;
    // strtoll reports overflow through errno and does not clear it on success, so an old error
    // would look like a new one.
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, hexadecimal ? 16 : 10);
    if (errno != 0 || *end != '\0' || number < INT_MIN || number > INT_MAX) {
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

} // namespace

KeyValueStore& KeyValueStore::getInstance()
{
    static KeyValueStore instance;
    return instance;
}

std::string KeyValueStore::filePath() const
{
    return FileUtils::getInstance().getWritablePath() + kFileName;
}

void KeyValueStore::reload()
{
    // The saves of the store being dropped land where they were meant to.
    SaveWriter::getInstance().flush();
    // load() decides m_keepFileUntouched anew; m_savingOff outlives a reload.
    m_loaded = false;
    m_entries.clear();
}

void KeyValueStore::ensureLoaded()
{
    if (!m_loaded) {
        load();
        m_loaded = true;
    }
}

void KeyValueStore::load()
{
    // A save still on its way would make what is read here stale.
    SaveWriter::getInstance().flush();
    // save() uses this stored path, so a new writable directory counts only after reload().
    m_path = filePath();
    m_entries.clear();
    m_keepFileUntouched = false;
    FileUtils& files = FileUtils::getInstance();
    std::string text;
    switch (files.readPath(m_path, text, PlistReader::kMaxBytes)) {
    case FileUtils::ReadStatus::Missing:
        // Saving stays on here, so the first change creates the file.
        return;
    case FileUtils::ReadStatus::Unreadable:
        m_keepFileUntouched = true;
        log("KeyValueStore: %s exists but cannot be read; it is left as it is, and this run uses default "
            "settings that are not saved",
            m_path.c_str());
        return;
    case FileUtils::ReadStatus::TooLarge:
    case FileUtils::ReadStatus::Read:
        break;
    }
    // Too large counts as read: no settings file of ours comes near the limit.
    const Value stored = PlistReader::readBuffer(text, m_path);
    if (stored.isDictionary()) {
        // Keep every entry that can be written back, so that one odd entry
        // cannot block every later save.
        std::string xml;
        // The XML is a trial and is thrown away; only toXml's verdict counts.
        for (const ValueDictionary::Entry& entry : stored.asDictionary()) {
            if (PlistWriter::toXml(entry.second, xml)) {
                m_entries.set(entry.first, entry.second);
            } else {
                log("KeyValueStore: %s: dropping entry \"%s\" that cannot be saved again", m_path.c_str(),
                    entry.first.c_str());
            }
        }
        return;
    }
    const char* fault = stored.isNull() ? "is not a valid property list" : "holds no dictionary of settings";
    const std::string aside = files.setAside(m_path);
    if (!aside.empty()) {
        log("KeyValueStore: %s %s; moved aside to %s, starting with an empty store", m_path.c_str(), fault,
            aside.c_str());
    } else {
        log("KeyValueStore: %s %s and could not be moved aside; starting with an empty store", m_path.c_str(), fault);
    }
}

int KeyValueStore::getIntegerForKey(std::string_view key, int defaultValue)
{
    ensureLoaded();
    const Value* stored = m_entries.find(key);
    int number = 0;
    if (!stored || stored->type() != Value::Type::Integer || !parseInt(stored->asText(), number)) {
        return defaultValue;
    }
    return number;
}

bool KeyValueStore::hasIntegerForKey(std::string_view key)
{
    ensureLoaded();
    const Value* stored = m_entries.find(key);
    int number = 0;
    return stored && stored->type() == Value::Type::Integer && parseInt(stored->asText(), number);
}

bool KeyValueStore::setIntegerForKey(std::string_view key, int value)
{
    ensureLoaded();
    const bool saving = !m_keepFileUntouched && !m_savingOff;
    Value number = Value::integer(value);
    // An equal value needs no save, yet the result still tells whether saving is on.
    if (const Value* stored = m_entries.find(key); stored && *stored == number) {
        return saving;
    }
    m_entries.set(std::string(key), std::move(number));
    if (!saving) {
        // Said once, when the store was read or saving was turned off.
        return false;
    }
    if (m_batchDepth > 0) {
        // True here means the save is due when the outermost Batch ends.
        m_batchChanged = true;
        return true;
    }
    save();
    return true;
}

void KeyValueStore::save()
{
    if (!PlistWriter::saveFile(Value(m_entries), m_path)) {
        log("KeyValueStore: could not save %s", m_path.c_str());
    }
}

KeyValueStore::Batch::Batch()
{
    ++KeyValueStore::getInstance().m_batchDepth;
}

KeyValueStore::Batch::~Batch()
{
    KeyValueStore& store = KeyValueStore::getInstance();
    // Of two nested batches, the inner end brings the depth from 2 to 1 and saves nothing; the
    // outer end reaches 0 and saves once.
    if (--store.m_batchDepth == 0 && store.m_batchChanged) {
        store.m_batchChanged = false;
        // Saving may have been turned off after the change was noted.
        if (!store.m_keepFileUntouched && !store.m_savingOff)
            store.save();
    }
}

} // namespace pe
