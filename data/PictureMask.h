#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cw {

// A picture mask that a typed value must fit, such as "#[#][#][#][#]" (one to
// five digits), "{ ,C,D,F,N,R}" (a blank or one of five letters) or "*#[.[#][#]]"
// (digits with up to two decimals).
//
//   #        a digit                 ?   a letter
//   &        a letter, upper-cased   @   any character
//   !        any character, upper-cased
//   [...]    what is inside may be left out
//   {a,b,c}  one of the comma-separated pictures
//   *x       any number of x; *3x exactly three
//   ;c       the character c itself
//   others   themselves (a letter in either case, written as in the mask)
//
// Thread safety: a parsed mask is immutable and may be shared.
class PictureMask {
 public:
  // REQUIRES: `mask` is well formed; a malformed mask throws std::invalid_argument,
  // since masks are written by programmers, not typed by users.
  explicit PictureMask(const std::string& mask);
  ~PictureMask();
  PictureMask(PictureMask&&) noexcept;
  PictureMask& operator=(PictureMask&&) noexcept;

  // The value as the mask writes it (letters and literals in their mask case),
  // or nothing when the whole of `text` does not fit.
  std::optional<std::string> Apply(const std::string& text) const;
  bool Accepts(const std::string& text) const { return Apply(text).has_value(); }
  const std::string& text() const { return text_; }

  struct Element;
  using Sequence = std::vector<Element>;

 private:
  std::string text_;
  std::unique_ptr<Sequence> sequence_;
};

}  // namespace cw
