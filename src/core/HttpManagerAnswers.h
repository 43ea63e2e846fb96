#pragma once

// What the shared HTTP handler does with each tag's answer.

#include <string>

#include "engine/net/HttpClient.h"

namespace jiffy {

// Why a 2xx answer cannot be used (a settings answer that is not a settings document); empty when
// it can.
std::string answerProblem(const std::string& tag, const eng::HttpResponse& response);
void handleFailedAnswer(const std::string& tag);
// A successful answer with a body.
void handleAnswer(const std::string& tag, const std::string& body);

}  // namespace jiffy
