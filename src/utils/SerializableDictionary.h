#pragma once
// A designer-filled lookup table kept as an ordered list of Pair records, read-only once loaded.
// There is no index: every lookup walks the list from the front, so the first equal key wins and
// duplicate keys are kept (Count counts them, enumeration yields them). A missing key is no error:
// GetValue answers TValue{} (0, empty text, nullptr). Text keys compare case-sensitively.
// Main thread only. The JSON form lives in SerializableDictionaryJson.h.

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "utils/Pair.h"

namespace utils {

template <class TKey, class TValue> class SerializableDictionary {
public:
    using PairType = Pair<TKey, TValue>;
    using const_iterator = typename std::vector<PairType>::const_iterator;

    SerializableDictionary() = default;
    // The entries in the order the designer data lists them.
    explicit SerializableDictionary(std::vector<PairType> elements) : _elements(std::move(elements)) {}
    SerializableDictionary(std::initializer_list<PairType> elements) : _elements(elements) {}

    // The number of pairs, duplicates included.
    [[nodiscard]] std::size_t Count() const { return _elements.size(); }

    // Enumeration over the pairs in list order (range-for works on the dictionary itself).
    [[nodiscard]] const_iterator begin() const { return _elements.begin(); }
    [[nodiscard]] const_iterator end() const { return _elements.end(); }
    [[nodiscard]] const std::vector<PairType>& GetElements() const { return _elements; }

    // The value of the first pair whose key equals `key`, else TValue{}.
    template <class K = TKey>
    requires std::equality_comparable_with<const TKey&, const K&>
    [[nodiscard]] TValue GetValue(const K& key) const {
        const PairType* pair = FindKey(key);
        return pair != nullptr ? pair->Value() : TValue{};
    }

    // True and the first matching pair's value; false and TValue{} when no key matches.
    template <class K = TKey>
    requires std::equality_comparable_with<const TKey&, const K&>
    bool TryGetValue(const K& key, TValue& value) const {
        const PairType* pair = FindKey(key);
        value = pair != nullptr ? pair->Value() : TValue{};
        return pair != nullptr;
    }

    template <class K = TKey>
    requires std::equality_comparable_with<const TKey&, const K&>
    [[nodiscard]] bool ContainsKey(const K& key) const { return FindKey(key) != nullptr; }

    template <class V = TValue>
    requires std::equality_comparable_with<const TValue&, const V&>
    [[nodiscard]] bool ContainsValue(const V& value) const {
        for (const PairType& pair : _elements) {
            if (pair.Value() == value) {
                return true;
            }
        }
        return false;
    }

    // The value of one pair drawn uniformly over the list (a value listed twice comes twice as
    // often). Calling it on an empty dictionary is a mistake and throws std::out_of_range.
    template <std::uniform_random_bit_generator Generator>
    [[nodiscard]] const TValue& GetValueRandomly(Generator& generator) const {
        if (_elements.empty()) {
            throw std::out_of_range("SerializableDictionary::GetValueRandomly on an empty dictionary");
        }
        std::uniform_int_distribution<std::size_t> index(0, _elements.size() - 1);
        return _elements[index(generator)].Value();
    }

private:
    template <class K> [[nodiscard]] const PairType* FindKey(const K& key) const {
        for (const PairType& pair : _elements) {
            if (pair.Key() == key) {
                return &pair;
            }
        }
        return nullptr;
    }

    std::vector<PairType> _elements;
};

} // namespace utils
