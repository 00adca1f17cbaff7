#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace facility::nrbf {

// An immutable text whose copies share one string. Every record the reader builds of one class shares that
// class's name and member names, so a tree of many records holds each name once.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::string_view value);                                           // NOLINT(google-explicit-constructor)
    SharedText(const char* value) : SharedText(std::string_view(value)) {}        // NOLINT(google-explicit-constructor)
    SharedText(const std::string& value) : SharedText(std::string_view(value)) {} // NOLINT(google-explicit-constructor)

    [[nodiscard]] const std::string& str() const { return text ? *text : None(); }
    operator std::string_view() const { return str(); } // NOLINT(google-explicit-constructor)
    [[nodiscard]] bool empty() const { return str().empty(); }
    [[nodiscard]] std::size_t size() const { return str().size(); }
    [[nodiscard]] bool starts_with(std::string_view prefix) const { return str().starts_with(prefix); }
    [[nodiscard]] bool ends_with(std::string_view suffix) const { return str().ends_with(suffix); }

    friend bool operator==(const SharedText& a, const SharedText& b) { return a.str() == b.str(); }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }

    friend std::string operator+(const std::string& a, const SharedText& b) { return a + b.str(); }
    friend std::string operator+(const SharedText& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const char* a, const SharedText& b) { return a + b.str(); }
    friend std::string operator+(const SharedText& a, const char* b) { return a.str() + b; }

private:
    static const std::string& None();

    std::shared_ptr<const std::string> text; // null for the empty text
};

} // namespace facility::nrbf
