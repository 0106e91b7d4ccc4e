/*
 * Stores a scalar as a type tag plus text and converts that text when it is read, while arrays and
 * dictionaries live behind shared pointers. Copying a Value shares its container; arrayRef() and
 * dictionaryRef() are the write path and clone a container that is still shared. Reads of the
 * wrong type or a missing key return references to static empty or null objects. ValueDictionary
 * keeps its entries in a vector and, once large enough, a hash index of positions that must follow
 * each change to the vector.
 */
#include "engine/base/Value.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace pe {

namespace {
const std::string& emptyText()
{
    static const std::string empty;
    return empty;
}

// Seventeen significant digits identify a double exactly but can look noisy: 0.1 prints as
// 0.10000000000000001, while precision 1 already gives 0.1 and reads back equal. NaN equals
// nothing, so it falls through to the 17-digit buffer.
std::string formatReal(double number)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", number);
    // Prefer the shortest text that reads back as the same number.
    for (int precision = 1; precision < 17; ++precision) {
        char shorter[64];
        std::snprintf(shorter, sizeof shorter, "%.*g", precision, number);
        if (std::strtod(shorter, nullptr) == number) {
            return shorter;
        }
    }
    return buffer;
}
} // namespace

// A null pointer becomes an empty String, not a Null value.
Value::Value(const char* text) : Value(Type::String, text ? text : "")
{
}
Value::Value(std::string text) : Value(Type::String, std::move(text))
{
}

Value::Value(Array array) : m_type(Type::Array), m_array(std::make_shared<Array>(std::move(array)))
{
}

Value::Value(Dictionary dictionary)
    : m_type(Type::Dictionary), m_dictionary(std::make_shared<Dictionary>(std::move(dictionary)))
{
}

Value Value::string(std::string text)
{
    return Value(Type::String, std::move(text));
}
Value Value::integer(std::int64_t number)
{
    return Value(Type::Integer, std::to_string(number));
}
Value Value::integerText(std::string text)
{
    return Value(Type::Integer, std::move(text));
}
Value Value::real(double number)
{
    return Value(Type::Real, formatReal(number));
}
Value Value::realText(std::string text)
{
    return Value(Type::Real, std::move(text));
}
Value Value::boolean(bool flag)
{
    return Value(Type::Boolean, flag ? "true" : "false");
}
Value Value::date(std::string text)
{
    return Value(Type::Date, std::move(text));
}
Value Value::data(std::string bytes)
{
    return Value(Type::Data, std::move(bytes));
}

const std::string& Value::asText() const
{
    return isScalar() ? m_text : emptyText();
}

std::int64_t Value::asInt(std::int64_t fallback) const
{
    if (!isScalar()) {
        return fallback;
    }
    if (m_type == Type::Boolean) {
        return m_text == "true" ? 1 : 0;
    }
    // Read through double so that exponents count: Real "1e3" gives 1000, where strtoll would stop
    // at 1. The fraction is cut toward zero, 2.9 to 2.
    if (m_type == Type::Real) {
        return static_cast<std::int64_t>(std::strtod(m_text.c_str(), nullptr));
    }
    // Text without a leading number gives 0, not the fallback.
    return std::strtoll(m_text.c_str(), nullptr, 10);
}

double Value::asDouble(double fallback) const
{
    if (!isScalar()) {
        return fallback;
    }
    if (m_type == Type::Boolean) {
        return m_text == "true" ? 1.0 : 0.0;
    }
    return std::strtod(m_text.c_str(), nullptr);
}

bool Value::asBool(bool fallback) const
{
    if (!isScalar()) {
        return fallback;
    }
    const char* text = m_text.c_str();
    if (strcasecmp(text, "true") == 0 || strcasecmp(text, "yes") == 0) {
        return true;
    }
    // Other text counts by its number: "0" and "no" are false, "0.5" is true.
    return std::strtod(text, nullptr) != 0.0;
}

const Value::Array& Value::asArray() const
{
    static const Array empty;
    return m_type == Type::Array ? *m_array : empty;
}

const Value::Dictionary& Value::asDictionary() const
{
    static const Dictionary empty;
    return m_type == Type::Dictionary ? *m_dictionary : empty;
}

// Clones only this level: nested containers stay shared until they are written through their own
// Value. A reference kept from here also writes into copies of this Value made later, so fetch it
// again after copying.
Value::Array& Value::arrayRef()
{
    if (m_type != Type::Array) {
        *this = Value(Array{});
    } else if (m_array.use_count() > 1) {
        m_array = std::make_shared<Array>(*m_array);
    }
    return *m_array;
}

Value::Dictionary& Value::dictionaryRef()
{
    if (m_type != Type::Dictionary) {
        *this = Value(Dictionary{});
    } else if (m_dictionary.use_count() > 1) {
        m_dictionary = std::make_shared<Dictionary>(*m_dictionary);
    }
    return *m_dictionary;
}

// A miss returns the null value, whose own lookups give null again, so nested lookups need no
// check in between.
const Value& Value::operator[](std::string_view key) const
{
    if (m_type != Type::Dictionary) {
        return null();
    }
    const Value* found = m_dictionary->find(key);
    return found ? *found : null();
}

const Value& Value::operator[](std::size_t index) const
{
    if (m_type != Type::Array || index >= m_array->size()) {
        return null();
    }
    return (*m_array)[index];
}

std::size_t Value::size() const
{
    if (m_type == Type::Array) {
        return m_array->size();
    }
    if (m_type == Type::Dictionary) {
        return m_dictionary->size();
    }
    return 0;
}

bool Value::operator==(const Value& other) const
{
    if (m_type != other.m_type) {
        return false;
    }
    switch (m_type) {
    case Type::Null:
        return true;
    case Type::Array:
        return m_array == other.m_array || *m_array == *other.m_array;
    case Type::Dictionary:
        return m_dictionary == other.m_dictionary || *m_dictionary == *other.m_dictionary;
    default:
        // Scalars of one type compare as written: Integer "1" and Integer "01" differ.
        return m_text == other.m_text;
    }
}

const Value& Value::null()
{
    static const Value nullValue;
    return nullValue;
}

// Returns the entry count when the key is absent. An empty index means the dictionary is small
// enough to scan.
std::size_t ValueDictionary::position(std::string_view key) const
{
    if (m_index.empty()) {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].first == key) {
                return i;
            }
        }
        return m_entries.size();
    }
    auto it = m_index.find(key);
    return it == m_index.end() ? m_entries.size() : it->second;
}

const Value* ValueDictionary::find(std::string_view key) const
{
    const std::size_t at = position(key);
    return at == m_entries.size() ? nullptr : &m_entries[at].second;
}

Value* ValueDictionary::find(std::string_view key)
{
    const std::size_t at = position(key);
    return at == m_entries.size() ? nullptr : &m_entries[at].second;
}

void ValueDictionary::set(std::string key, Value value)
{
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    m_entries.emplace_back(std::move(key), std::move(value));
    if (!m_index.empty()) {
        // The key has been moved from, so the stored entry supplies it. The 17th entry builds the
        // index below; later ones are added here one by one.
        m_index.emplace(m_entries.back().first, m_entries.size() - 1);
    } else if (m_entries.size() > kIndexThreshold) {
        reindex();
    }
}

Value& ValueDictionary::operator[](std::string_view key)
{
    if (Value* existing = find(key)) {
        return *existing;
    }
    set(std::string(key), Value());
    // The search above failed, so set() appended and the new entry is the last. The reference
    // lasts until m_entries reallocates or an erase shifts it.
    return m_entries.back().second;
}

bool ValueDictionary::erase(std::string_view key)
{
    const std::size_t at = position(key);
    if (at == m_entries.size()) {
        return false;
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
    // Entries behind the erased one moved down by one, so their indexed positions are stale;
    // falling from 17 to 16 entries leaves the index empty.
    reindex();
    return true;
}

void ValueDictionary::clear()
{
    m_entries.clear();
    m_index.clear();
}

std::vector<std::string> ValueDictionary::keys() const
{
    std::vector<std::string> result;
    result.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        result.push_back(entry.first);
    }
    return result;
}

// Insertion order is ignored. Keys are unique, so with equal sizes it is enough to find each entry
// of one side in the other.
bool ValueDictionary::operator==(const ValueDictionary& other) const
{
    if (size() != other.size()) {
        return false;
    }
    for (const Entry& entry : m_entries) {
        const Value* theirs = other.find(entry.first);
        if (!theirs || !(*theirs == entry.second)) {
            return false;
        }
    }
    return true;
}

void ValueDictionary::reindex()
{
    m_index.clear();
    if (m_entries.size() <= kIndexThreshold) {
        return;
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        m_index.emplace(m_entries[i].first, i);
    }
}

} // namespace pe
