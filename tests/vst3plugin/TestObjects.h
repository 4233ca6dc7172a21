// Small host-side objects the plug-in's classes are driven with: a memory
// stream (optionally handing out a few bytes per read), parameter change
// queues, a host context that makes messages, and a handler that records
// edits.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "vst3/EditController.h"
#include "vst3/FUnknown.h"
#include "vst3/HostApplication.h"
#include "vst3/Implements.h"
#include "vst3/Messages.h"
#include "vst3/ParameterChanges.h"

namespace testobjects {

using namespace Steinberg;
using namespace Steinberg::Vst;

class MemoryStream : public Implements<IBStream> {
public:
    explicit MemoryStream(std::vector<unsigned char> bytes = {}, int32 mostPerRead = 0)
        : bytes_(std::move(bytes)), mostPerRead_(mostPerRead) {}

    // Takes the smaller of the request and the bytes left, then applies the cap: a 20-byte request
    // with 100 bytes left and a cap of 7 yields 7. At the end it reports 0 bytes read and still
    // returns kResultOk.
    tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override {
        int32 n = std::min<int32>(numBytes, static_cast<int32>(bytes_.size() - position_));
        if (mostPerRead_ > 0) n = std::min(n, mostPerRead_);
        if (n > 0) std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(n));
        position_ += static_cast<std::size_t>(n);
        if (numBytesRead != nullptr) *numBytesRead = n;
        return kResultOk;
    }
    // Appends at the end whatever the read position is, so bytes() holds everything written, such
    // as a full getState chunk.
    tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override {
        const auto* data = static_cast<const unsigned char*>(buffer);
        bytes_.insert(bytes_.end(), data, data + numBytes);
        if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
        return kResultOk;
    }
    // The origin argument is ignored, and pos is taken as an absolute offset.
    tresult seek(int64 pos, int32, int64* result) override {
        position_ = static_cast<std::size_t>(pos);
        if (result != nullptr) *result = pos;
        return kResultOk;
    }
    tresult tell(int64* pos) override {
        if (pos != nullptr) *pos = static_cast<int64>(position_);
        return kResultOk;
    }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
    std::size_t position_ = 0;
    int32 mostPerRead_;
};

class ValueQueue : public Implements<IParamValueQueue> {
public:
    ValueQueue(ParamID id, std::vector<std::pair<int32, ParamValue>> points) : id_(id), points_(std::move(points)) {}
    ParamID getParameterId() override { return id_; }
    int32 getPointCount() override { return static_cast<int32>(points_.size()); }
    // An index outside the list returns kInvalidArgument and leaves offset and value unchanged.
    tresult getPoint(int32 index, int32& offset, ParamValue& value) override {
        if (index < 0 || index >= getPointCount()) return kInvalidArgument;
        offset = points_[static_cast<std::size_t>(index)].first;
        value = points_[static_cast<std::size_t>(index)].second;
        return kResultOk;
    }
    // The queue is read-only; its points come only from the constructor.
    tresult addPoint(int32, ParamValue, int32&) override { return kNotImplemented; }

private:
    ParamID id_;
    std::vector<std::pair<int32, ParamValue>> points_;
};

class Changes : public Implements<IParameterChanges> {
public:
    Changes() = default;
    // Calls release once on each queue made by add.
    ~Changes() override {
        for (ValueQueue* queue : queues_) queue->release();
    }
    // Queues are appended in call order, and the same id may be added more than once.
    void add(ParamID id, std::vector<std::pair<int32, ParamValue>> points) {
        queues_.push_back(new ValueQueue(id, std::move(points)));
    }
    int32 getParameterCount() override { return static_cast<int32>(queues_.size()); }
    // An out-of-range index gives nullptr.
    IParamValueQueue* getParameterData(int32 index) override {
        return index >= 0 && index < getParameterCount() ? queues_[static_cast<std::size_t>(index)] : nullptr;
    }
    // The plug-in cannot add queues here; this always returns nullptr.
    IParamValueQueue* addParameterData(const ParamID&, int32&) override { return nullptr; }

private:
    std::vector<ValueQueue*> queues_;
};

class Attributes : public Implements<IAttributeList> {
public:
    // Integers are kept under the attribute id's text; every other attribute type answers
    // kNotImplemented.
    tresult setInt(AttrID id, int64 value) override {
        ints_[id] = value;
        return kResultOk;
    }
    tresult getInt(AttrID id, int64& value) override {
        const auto found = ints_.find(id);
        // An id that was never set gives kResultFalse and leaves value untouched.
        if (found == ints_.end()) return kResultFalse;
        value = found->second;
        return kResultOk;
    }
    tresult setFloat(AttrID, double) override { return kNotImplemented; }
    tresult getFloat(AttrID, double&) override { return kNotImplemented; }
    tresult setString(AttrID, const TChar*) override { return kNotImplemented; }
    tresult getString(AttrID, TChar*, uint32) override { return kNotImplemented; }
    tresult setBinary(AttrID, const void*, uint32) override { return kNotImplemented; }
    tresult getBinary(AttrID, const void*&, uint32&) override { return kNotImplemented; }

private:
    std::map<std::string, int64> ints_;
};

class Message : public Implements<IMessage> {
public:
    Message() = default;
    // Releases the attribute list that was created with the message.
    ~Message() override { attributes_->release(); }
    FIDString getMessageID() override { return id_.c_str(); }
    // A null id is stored as the empty string.
    void setMessageID(FIDString id) override { id_ = id != nullptr ? id : ""; }
    IAttributeList* getAttributes() override { return attributes_; }

private:
    std::string id_;
    Attributes* attributes_ = new Attributes;
};

class HostContext : public Implements<IHostApplication> {
public:
    tresult getName(String128 name) override {
        name[0] = u'\0';
        return kResultOk;
    }
    // Both the class id and the interface id must be IMessage's; any other request leaves *obj
    // null and returns kNoInterface.
    tresult createInstance(const TUID cid, const TUID iid, void** obj) override {
        *obj = nullptr;
        if (!IMessage::iid.matches(cid) || !IMessage::iid.matches(iid)) return kNoInterface;
        *obj = static_cast<IMessage*>(new Message);
        return kResultOk;
    }
};

struct Edit {
    char kind;  // 'b'egin, 'p'erform, 'e'nd
    ParamID id;
    ParamValue value;
    // Values are compared exactly, so a test must expect the very value that was passed to
    // performEdit.
    bool operator==(const Edit& other) const { return kind == other.kind && id == other.id && value == other.value; }
};

class EditRecorder : public Implements<IComponentHandler> {
public:
    // beginEdit and endEdit are stored with value 0.
    tresult beginEdit(ParamID id) override { return record({'b', id, 0}); }
    tresult performEdit(ParamID id, ParamValue value) override { return record({'p', id, value}); }
    tresult endEdit(ParamID id) override { return record({'e', id, 0}); }
    tresult restartComponent(int32) override { return kResultOk; }
    std::vector<Edit> edits;

private:
    tresult record(const Edit& edit) {
        edits.push_back(edit);
        return kResultOk;
    }
};

// Holds a new test object's first reference for the test's length.
template <class T>
struct Owned {
    // Arguments go straight to T's constructor, as MemoryStream(bytes, 7) uses.
    template <class... Args>
    explicit Owned(Args&&... args) : object(new T(std::forward<Args>(args)...)) {}
    ~Owned() { object->release(); }
    // Copying is deleted so that release is called only once.
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* operator->() const { return object; }
    T* get() const { return object; }
    T* object;
};

}  // namespace testobjects
