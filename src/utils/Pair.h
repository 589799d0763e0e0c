#pragma once
// One entry of a SerializableDictionary: a key and its value, as the designer data lists them.

#include <utility>

namespace utils {

template <class TKey, class TValue> class Pair {
public:
    // Both fields hold their type's default value (0, empty text, null).
    Pair() = default;
    Pair(TKey key, TValue value) { Set(std::move(key), std::move(value)); }

    // Writes the key, then the value.
    void Set(TKey key, TValue value) {
        _key = std::move(key);
        _value = std::move(value);
    }

    [[nodiscard]] const TKey& Key() const { return _key; }
    [[nodiscard]] const TValue& Value() const { return _value; }

private:
    TKey _key{};
    TValue _value{};
};

} // namespace utils
