#pragma once

#include <string_view>

// What the host's social delegates tell the game (the JNI exports call these, on the main thread).
namespace jiffy::native {

// The Facebook delegate: a flow's result code (data read for code 1) and overlay commands.
void fbFlow(int code, std::string_view data);
void fbLoadingLayerCommand(int command);

// The friend-invite platform. The login callback itself is qihooLoginResult (NativeCallbacks.h).
void qihooCheckAutoLogin(bool loggedIn);                    // posts "doSdkCheckAutoLoginCallBack"
void qihooContactList(std::string_view json);               // kept for the invite page, parsed there
void qihooInviteResult(std::string_view json, int result);  // 1 invited, 2 quiet, others failed
void qihooInviteNoInternet();

}  // namespace jiffy::native

// Shows the result of an invitation and updates the invite page (when there is one): result 1 takes
// the invited contact off the list; 2 shows nothing; anything else reports a failure.
void doShowInviteAlert(int result, std::string_view nick);
