#pragma once

#include <string_view>

// What the host tells the game. The JNI exports, the desktop host and playtest all call these, on
// the main thread and between steps; each posts its notification (or starts the stage) at once.
namespace jiffy::native {

// An alert was answered: posts the notification named `tag` with an AlertResult.
void alertClicked(std::string_view tag, int buttonIndex);

// The exit dialog's answer: kExitLeave ends the game, kExitStay does nothing; others are ignored.
inline constexpr int kExitLeave = 3;
inline constexpr int kExitStay = 4;
void exitResponse(int answer);

// Ad events by network. A click posts "CLICK_AD" (a boxed int 1) whether or not an adapter
// exists; counts and the received flag change only on the network's registered adapter.
void adMobEvent(int event);   // 0 received; 1, 2 click
void inMobiEvent(int event);  // 0, 1 click (count kept in key 38); 4 received
void mMediaEvent(int event);  // 0 received; 4 click (count kept in key 40)
void moPubEvent(int flag);    // non-zero click, zero received; the next four alike
void mobclixEvent(int flag);
void smaatoEvent(int flag);
void tapitEvent(int flag);

// The fake intro was tapped: starts the stage when the running scene's first child is the play host.
void fakeIntroClicked();

// The friend-invite platform's login: sets the login flag and posts "QihooLogin" (a boxed int).
void qihooLoginResult(int loggedIn);

}  // namespace jiffy::native
