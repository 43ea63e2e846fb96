/*
 * Fixture for tests of code that talks to the host. A call through the installed bridge reaches
 * FakeHost::callStatic, which records it and looks the method up in answers; HostEvents hears the
 * event names alongside. Tests fill answers before the call and read calls, methods or quits after
 * it.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "../core/CoreTestSupport.h"
#include "engine/base/Events.h"
#include "host/HostBridge.h"

namespace hosttest {

// A host with the methods a test gives it: records every call, answers from its table, and has
// no other method.
struct FakeHost : jiffy::HostBridge {
    // Owns copies, because callStatic gets views and a span that need not outlive the call.
    struct Call {
        std::string classPath, method, signature;
        std::vector<jiffy::HostValue> args;
    };
    std::optional<jiffy::HostValue> callStatic(std::string_view classPath, std::string_view method,
                                               std::string_view signature,
                                               std::span<const jiffy::HostValue> args) override {
        calls.push_back({std::string(classPath),
                         std::string(method),
                         std::string(signature),
                         {args.begin(), args.end()}});
        // The call is already recorded here, so attempts at missing methods count too. The lookup
        // goes by method name alone: classes sharing a method name share the answer.
        const auto it = answers.find(std::string(method));
        if (it == answers.end()) return std::nullopt;
        return it->second;
    }
    bool hasStatic(std::string_view, std::string_view method, std::string_view) override {
        return answers.contains(std::string(method));
    }
    void quit() override { ++quits; }

    std::string text(std::size_t call, std::size_t arg) const {
        return std::get<std::string>(calls.at(call).args.at(arg));
    }

    std::map<std::string, jiffy::HostValue> answers;  // by method name; monostate for void
    std::vector<Call> calls;
    int quits = 0;
};

struct HostEvents : eng::EventSink {
    void record(eng::EventKind kind, std::string_view name) override {
        if (kind == eng::EventKind::Host) methods.emplace_back(name);
        if (kind == eng::EventKind::Http) requests.emplace_back(name);
    }
    std::vector<std::string> methods, requests;
};

// The core fixture (store, settings asset, clock) with the fake host installed.
class HostTest : public coretest::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        jiffy::HostBridge::install(&host);
        eng::EventSink::install(&events);
    }
    void TearDown() override {
        // host and events are members of the fixture, so neither pointer may stay installed after
        // the test.
        eng::EventSink::install(nullptr);
        jiffy::HostBridge::install(nullptr);
        CoreTest::TearDown();
    }
    void cacheSettings(const std::map<std::string, std::string>& members) {
        // Replaces the whole settings text: a member left out is gone, not kept from the last
        // call.
        DataManager::setStringForKey(SAVE_KEY_SETTINGS_TEXT, coretest::documentText(members));
    }

    FakeHost host;
    HostEvents events;
};

}  // namespace hosttest
