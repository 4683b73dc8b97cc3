#pragma once

namespace cw {

// The sentences that send the user to the suite's maker, as the messages end with
// them. Each message names the one it uses; they differ on purpose.

// "Please contact ..." joined to a message without a break.
inline constexpr const char* kContactSentence = "Please contact Norvane, Inc. for assistance.";
// The same after two line breaks.
inline constexpr const char* kContactTrailer = "\r\rPlease contact Norvane, Inc. for assistance.";

}  // namespace cw
