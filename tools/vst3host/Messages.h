// The message and attribute list a host makes for a plug-in through
// IHostApplication::createInstance: what the processor and the controller
// send each other.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "vst3/IPtr.h"
#include "vst3/Implements.h"
#include "vst3/Messages.h"

// Holds attributes by id; each set copies the id text into the map key, so the caller's id need
// not outlive the call.
class AttributeList final : public Steinberg::Implements<Steinberg::Vst::IAttributeList> {
public:
    static AttributeList* Make() { return new AttributeList; }

    Steinberg::tresult setInt(Steinberg::Vst::AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult getInt(Steinberg::Vst::AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult setFloat(Steinberg::Vst::AttrID id, double value) override;
    Steinberg::tresult getFloat(Steinberg::Vst::AttrID id, double& value) override;
    Steinberg::tresult setString(Steinberg::Vst::AttrID id, const Steinberg::TChar* string) override;
    Steinberg::tresult getString(Steinberg::Vst::AttrID id, Steinberg::TChar* string,
                                 Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult setBinary(Steinberg::Vst::AttrID id, const void* data, Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult getBinary(Steinberg::Vst::AttrID id, const void*& data, Steinberg::uint32& sizeInBytes) override;

private:
    AttributeList() = default;
    using Value = std::variant<Steinberg::int64, double, std::u16string, std::vector<std::uint8_t>>;
    template <class T>
    const T* find(Steinberg::Vst::AttrID id) const;

    // Keyed by std::string, so ids compare by their text, not by pointer.
    std::map<std::string, Value> values_;
};

// Owns its attribute list from construction, so getAttributes never returns null.
class Message final : public Steinberg::Implements<Steinberg::Vst::IMessage> {
public:
    static Message* Make() { return new Message; }

    // The pointer points into id_ and changes with the next setMessageID.
    Steinberg::FIDString getMessageID() override { return id_.c_str(); }
    // A null id is stored as empty.
    void setMessageID(Steinberg::FIDString id) override { id_ = id ? id : ""; }
    // Hands out the list without adding a reference; it lives as long as the message.
    Steinberg::Vst::IAttributeList* getAttributes() override { return attributes_.get(); }

private:
    Message() : attributes_(Steinberg::IPtr<AttributeList>::adopt(AttributeList::Make())) {}

    std::string id_;
    Steinberg::IPtr<AttributeList> attributes_;
};
