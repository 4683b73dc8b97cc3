#pragma once

namespace cw {

// The names under which the suite's programs exchange messages on the bus. They
// are shared with programs outside this repository: never rename one.
inline constexpr char kMsgMinimize[] = "CW_Message_Minimize";
inline constexpr char kMsgJustCalledFromClient[] = "CW_Msg_JustCalledFromClient";
inline constexpr char kMsgJustCalledFromCase[] = "CW_Msg_JustCalledFromCase";
inline constexpr char kMsgJustCalledFromAccountStatus[] = "CW_Msg_JustCalledFromAccountStatus";
inline constexpr char kMsgStatus[] = "CW_Message_Status";
inline constexpr char kMsgAddNarrCode[] = "CW_Message_AddNarrCode";
inline constexpr char kMsgAddDept[] = "CW_Message_AddDept";
inline constexpr char kMsgAddCaseType[] = "CW_Message_AddCaseType";
inline constexpr char kMsgAddStmtmsg[] = "CW_Message_AddStmtmsg";
inline constexpr char kMsgAddGroupcode[] = "CW_Message_AddGroupcode";
inline constexpr char kMsgAddOfficecode[] = "CW_Message_AddOfficecode";
inline constexpr char kMsgAddClientType[] = "CW_Message_AddClientType";
inline constexpr char kMsgShowTSC[] = "CW_Message_ShowTSC";

}  // namespace cw
