#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pe {

class ValueDictionary;

// Property-list data: text, integer, real, boolean, date, data, dictionary
// (string keys, kept in insertion order) and array. A scalar keeps its text
// as written in its file, so every scalar can be read back as that text
// (`asText`) as well as converted (`asInt`, `asDouble`, `asBool`).
// Copies are cheap: containers are shared and copied on first write.
class Value {
public:
    enum class Type {
        Null,
        String,
        Integer,
        Real,
        Boolean,
        Date,
        Data,
        Dictionary,
        Array
    };
    using Array = std::vector<Value>;
    using Dictionary = ValueDictionary;

    Value() = default;
    Value(const char* text);
    Value(std::string text);
    Value(Array array);
    Value(Dictionary dictionary);

    static Value string(std::string text);
    static Value integer(std::int64_t number);
    // An integer scalar whose text is kept exactly as written.
    static Value integerText(std::string text);
    static Value real(double number);
    static Value realText(std::string text);
    static Value boolean(bool flag);
    // An ISO 8601 date text as written in a property list.
    static Value date(std::string text);
    // Raw bytes (a property list's base64 <data> decoded).
    static Value data(std::string bytes);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isString() const { return m_type == Type::String; }
    bool isDictionary() const { return m_type == Type::Dictionary; }
    bool isArray() const { return m_type == Type::Array; }
    bool isScalar() const { return !isNull() && !isDictionary() && !isArray(); }

    // The text of a scalar; empty for null and containers.
    const std::string& asText() const;
    // Scalars converted with the C library's conversions; the fallback when
    // the value is not a scalar. Booleans read as 1/0, "true"/"yes" as true.
    std::int64_t asInt(std::int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    bool asBool(bool fallback = false) const;

    // Containers; an empty one when the value is of another type.
    const Array& asArray() const;
    const Dictionary& asDictionary() const;
    // Mutable access; a null value becomes an empty container first.
    // Any other type is replaced by an empty container.
    Array& arrayRef();
    Dictionary& dictionaryRef();

    // Dictionary look-up; a null value when absent or not a dictionary.
    const Value& operator[](std::string_view key) const;
    // Array element; a null value when out of range or not an array.
    const Value& operator[](std::size_t index) const;
    std::size_t size() const;

    bool operator==(const Value& other) const;

    static const Value& null();

private:
    Value(Type type, std::string text) : m_type(type), m_text(std::move(text)) {}

    Type m_type = Type::Null;
    std::string m_text;
    std::shared_ptr<Array> m_array;
    std::shared_ptr<Dictionary> m_dictionary;
};

// String-keyed dictionary that remembers the order in which keys arrived.
class ValueDictionary {
public:
    using Entry = std::pair<std::string, Value>;

    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Inserts or replaces; a replaced key keeps its place.
    void set(std::string key, Value value);
    // Returns the value under key, inserting a null value at the end if absent.
    Value& operator[](std::string_view key);
    bool erase(std::string_view key);
    void clear();
    // Room for count entries without reallocating.
    void reserve(std::size_t count) { m_entries.reserve(count); }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }
    std::vector<std::string> keys() const;

    bool operator==(const ValueDictionary& other) const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // Small dictionaries (most property-list dictionaries) are searched in
    // order; an index is kept only above this size.
    static constexpr std::size_t kIndexThreshold = 16;

    std::size_t position(std::string_view key) const;
    void reindex();

    std::vector<Entry> m_entries;
    // Key to position in m_entries; empty while size() <= kIndexThreshold.
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> m_index;
};

} // namespace pe
