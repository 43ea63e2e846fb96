#include "core/DataAlertObj.h"

#include <algorithm>
#include <vector>

#include "core/DataManagerDetail.h"
#include "engine/base/NotificationCenter.h"
#include "host/AlertResult.h"
#include "host/ProjUtil.h"

namespace {

// The notification centre does not keep its observers alive; this list does, until the answer.
std::vector<eng::Ref<DataAlertObj>>& waiting() {
    static std::vector<eng::Ref<DataAlertObj>> listeners;
    return listeners;
}

}  // namespace

DataAlertObj* DataAlertObj::listenForAnswer() {
    auto* listener = eng::makeAutoreleased<DataAlertObj>();
    waiting().emplace_back(listener);
    eng::NotificationCenter::shared().addObserver(
        listener, kAlertTag, [listener](eng::Object* answer) { listener->callbackListener(answer); });
    return listener;
}

void DataAlertObj::callbackListener(eng::Object* answer) {
    auto* result = dynamic_cast<AlertResult*>(answer);
    if (result && result->tag == kAlertTag) ProjUtil::openURL(jiffy::storePageLink());
    // Whatever the answer, this listener is done: it stops observing and lets go of itself.
    eng::NotificationCenter::shared().removeObserver(this, kAlertTag);
    auto& listeners = waiting();
    std::erase_if(listeners, [this](const eng::Ref<DataAlertObj>& held) { return held.get() == this; });
}

std::size_t DataAlertObj::waitingCount() {
    return waiting().size();
}

void DataAlertObj::forgetWaitingListeners() {
    for (const eng::Ref<DataAlertObj>& listener : waiting())
        eng::NotificationCenter::shared().removeObserver(listener.get(), kAlertTag);
    waiting().clear();
}
