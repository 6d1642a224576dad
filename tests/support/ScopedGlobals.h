#pragma once
// The program's globals for the length of one test: the services, the shared state and the loaded
// language file. Made, it saves the services, starts the shared state fresh and unloads the
// language file, whatever ran before; gone, it puts the services back as they were and starts the
// state and the language afresh again, so what a test changed never reaches the next one. A fixture holds one as its first member (made
// before SetUp, gone after TearDown and after the fixture's other members).


#include "core/LanguageFile.h"
#include "core/Services.h"
#include "core/SharedState.h"

namespace pellarine::testing {

class ScopedGlobals {
public:
    ScopedGlobals() : services_(CurrentServices()) {
        State() = SharedState{};
        UseLanguageTable({});
    }
    ~ScopedGlobals() {
        CurrentServices() = services_;
        State() = SharedState{};
        UseLanguageTable({});
    }
    ScopedGlobals(const ScopedGlobals&) = delete;
    ScopedGlobals& operator=(const ScopedGlobals&) = delete;

private:
    Services services_;
};

}  // namespace pellarine::testing
