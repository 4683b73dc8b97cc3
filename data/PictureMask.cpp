/*
 * Parses a picture mask into a tree of elements, then tests text against it, building the text to
 * store. The Parser walks the mask once with recursive descent: '[' gives an optional part, '{' a
 * choice, '*' a repetition and ';' an escaped literal. Apply then matches with continuations, so a
 * later failure can send the match back into an earlier optional, choice or repeat. A match counts
 * only when the whole text is used, and the written output can differ from the input
 * (upper-casing, or the mask's own literals).
 */
#include "data/PictureMask.h"

#include <cctype>
#include <functional>
#include <stdexcept>

namespace cw {

struct PictureMask::Element {
  enum class Kind {
    kDigit,
    kLetter,
    kLetterUpper,
    kAny,
    kAnyUpper,
    kLiteral,
    kOptional,
    kChoice,
    kRepeat
  };
  explicit Element(Kind element_kind, char element_literal = 0)
      : kind(element_kind), literal(element_literal) {}

  Kind kind;
  char literal;
  // parts holds the nested sequences for the compound kinds and stays empty for single characters.
  std::vector<Sequence> parts;  // kOptional: one; kChoice: the alternatives; kRepeat: one
  int count = -1;               // kRepeat: exact count, or -1 for any number
};

namespace {

using Element = PictureMask::Element;
using Sequence = PictureMask::Sequence;
using Kind = Element::Kind;

class Parser {
 public:
  // mask_ is only a reference, so the Parser must not outlive the string it was given; the
  // constructor uses it within one expression.
  explicit Parser(const std::string& mask) : mask_(mask) {}

  Sequence ParseAll() {
    // With no stop characters, the sequence runs to the end of the mask, and a stray ']', '}' or
    // ',' fails inside ParseElement.
    Sequence sequence = ParseSequence("");
    if (at_ != mask_.size()) Fail("unexpected '" + std::string(1, mask_[at_]) + "'");
    return sequence;
  }

 private:
  // Reads elements until one of `stops` (or the end) and leaves it unread.
  Sequence ParseSequence(const char* stops) {
    Sequence sequence;
    while (at_ < mask_.size() && std::string(stops).find(mask_[at_]) == std::string::npos) {
      sequence.push_back(ParseElement());
    }
    return sequence;
  }

  Element ParseElement() {
    const char c = mask_[at_++];
    switch (c) {
      case '#':
        return Element(Kind::kDigit);
      case '?':
        return Element(Kind::kLetter);
      case '&':
        return Element(Kind::kLetterUpper);
      case '@':
        return Element(Kind::kAny);
      case '!':
        return Element(Kind::kAnyUpper);
      case ';':
        if (at_ == mask_.size()) Fail("';' at the end");
        // ';' makes the next character a literal, so ";#" matches a '#' instead of a digit.
        return Element(Kind::kLiteral, mask_[at_++]);
      case '[': {
        Element optional(Kind::kOptional);
        optional.parts.push_back(ParseSequence("]"));
        Expect(']');
        return optional;
      }
      case '{': {
        Element choice(Kind::kChoice);
        // ',' and '}' both end an alternative, so "{ ,C}" gives two alternatives: a blank and "C".
        choice.parts.push_back(ParseSequence(",}"));
        while (at_ < mask_.size() && mask_[at_] == ',') {
          ++at_;
          choice.parts.push_back(ParseSequence(",}"));
        }
        Expect('}');
        return choice;
      }
      case '*': {
        Element repeat(Kind::kRepeat);
        // Digits right after '*' set an exact count. For example, "*3#" needs exactly three
        // digits, while "*#" takes any number of them, including none.
        if (at_ < mask_.size() && std::isdigit(static_cast<unsigned char>(mask_[at_]))) {
          repeat.count = 0;
          while (at_ < mask_.size() && std::isdigit(static_cast<unsigned char>(mask_[at_]))) {
            repeat.count = repeat.count * 10 + (mask_[at_++] - '0');
          }
        }
        if (at_ == mask_.size()) Fail("'*' without an element");
        // A repeat covers exactly one following element, which may itself be a bracketed or braced
        // group.
        repeat.parts.push_back(Sequence{ParseElement()});
        return repeat;
      }
      case ']':
      case '}':
      case ',':
        Fail("unbalanced '" + std::string(1, c) + "'");
        [[fallthrough]];
      default:
        return Element(Kind::kLiteral, c);
    }
  }

  void Expect(char c) {
    if (at_ == mask_.size() || mask_[at_] != c) Fail(std::string("'") + c + "' expected");
    ++at_;
  }

  [[noreturn]] void Fail(const std::string& why) {
    throw std::invalid_argument("Picture mask \"" + mask_ + "\": " + why);
  }

  const std::string& mask_;
  size_t at_ = 0;
};

bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
char Upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Continuation-passing matcher: each step consumes what it can and hands the
// rest to `next`, so optional parts, choices and repetitions backtrack naturally.
using Next = std::function<bool(size_t position, std::string& out)>;

bool MatchSequence(const Sequence& sequence, size_t index, const std::string& text, size_t position,
                   std::string& out, const Next& next);

bool MatchOne(const Element& element, const std::string& text, size_t position, std::string& out,
              const Next& next) {
  // mark records how long out was, so a failed step can remove what it wrote before an alternative
  // is tried.
  const size_t mark = out.size();
  auto single = [&](bool fits, char written) {
    if (!fits) return false;
    out.push_back(written);
    if (next(position + 1, out)) return true;
    out.resize(mark);
    return false;
  };
  const bool more = position < text.size();
  const char c = more ? text[position] : '\0';
  switch (element.kind) {
    case Kind::kDigit:
      return single(more && std::isdigit(static_cast<unsigned char>(c)), c);
    case Kind::kLetter:
      return single(more && IsLetter(c), c);
    case Kind::kLetterUpper:
      return single(more && IsLetter(c), Upper(c));
    case Kind::kAny:
      return single(more, c);
    case Kind::kAnyUpper:
      return single(more, Upper(c));
    case Kind::kLiteral:
      // Letters match either case, but the mask's literal is what gets written, so "c" against
      // literal 'C' stores "C".
      return single(
          more && (c == element.literal || (IsLetter(c) && Upper(c) == Upper(element.literal))),
          element.literal);
    case Kind::kOptional:
      // The optional part is tried first; skipping it is the fallback, used when the rest cannot
      // match after taking it.
      return MatchSequence(element.parts[0], 0, text, position, out, next) || next(position, out);
    case Kind::kChoice:
      for (const Sequence& alternative : element.parts) {
        if (MatchSequence(alternative, 0, text, position, out, next)) return true;
      }
      return false;
    case Kind::kRepeat: {
      // Greedy: one more repetition first, then stop here.
      std::function<bool(int, size_t, std::string&)> repeat = [&](int done, size_t at,
                                                                  std::string& written) {
        // Once an exact count is reached, the repeat hands over to the rest of the mask.
        if (element.count >= 0 && done == element.count) return next(at, written);
        const bool more_fits = MatchSequence(
            element.parts[0], 0, text, at, written,
            [&](size_t after, std::string& w) { return after > at && repeat(done + 1, after, w); });
        // Stopping early is allowed only for an open count. With "*#[.[#][#]]", "12.5" takes "12"
        // greedily and then the optional ".5", and an empty text also fits.
        return more_fits || (element.count < 0 && next(at, written));
      };
      return repeat(0, position, out);
    }
  }
  return false;
}

bool MatchSequence(const Sequence& sequence, size_t index, const std::string& text, size_t position,
                   std::string& out, const Next& next) {
  // When all the elements are used, the match continues with whatever follows this sequence.
  if (index == sequence.size()) return next(position, out);
  return MatchOne(sequence[index], text, position, out, [&](size_t after, std::string& written) {
    return MatchSequence(sequence, index + 1, text, after, written, next);
  });
}

}  // namespace

PictureMask::PictureMask(const std::string& mask)
    : text_(mask), sequence_(std::make_unique<Sequence>(Parser(mask).ParseAll())) {}
PictureMask::~PictureMask() = default;
PictureMask::PictureMask(PictureMask&&) noexcept = default;
PictureMask& PictureMask::operator=(PictureMask&&) noexcept = default;

std::optional<std::string> PictureMask::Apply(const std::string& text) const {
  std::string out;
  // The final continuation accepts only when all the text is used. "123456" against
  // "#[#][#][#][#]" stops at position 5 and yields nullopt.
  const bool fits = MatchSequence(*sequence_, 0, text, 0, out, [&](size_t position, std::string&) {
    return position == text.size();
  });
  if (!fits) return std::nullopt;
  return out;
}

}  // namespace cw
