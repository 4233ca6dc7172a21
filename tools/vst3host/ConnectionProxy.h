// What a host puts between the processor and the controller: each is
// connected to a proxy that passes messages on to the other, so neither
// ever holds its peer's own object. Records the ids of the messages passed.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "vst3/IPtr.h"
#include "vst3/Implements.h"
#include "vst3/Messages.h"

class ConnectionProxy final : public Steinberg::Implements<Steinberg::Vst::IConnectionPoint> {
public:
    // A proxy delivering to `destination`, which it keeps a reference to.
    static ConnectionProxy* Make(Steinberg::Vst::IConnectionPoint* destination);

    // Only the host connects the ends; a plug-in asking is refused.
    Steinberg::tresult connect(Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult disconnect(Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult notify(Steinberg::Vst::IMessage* message) override;

    std::vector<std::string> passedIds() const;

private:
    explicit ConnectionProxy(Steinberg::Vst::IConnectionPoint* destination);

    const Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> destination_;
    mutable std::mutex passedLock_;
    std::vector<std::string> passed_;
};
