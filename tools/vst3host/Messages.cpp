/*
 * Stores each attribute under its id as one of four value kinds; a set replaces whatever was held
 * under that id, of any kind. Each get goes through find, which yields a value only when the id is
 * present and holds the kind asked for, so getInt on a stored float answers kResultFalse.
 */
#include "tools/vst3host/Messages.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

template <class T>
const T* AttributeList::find(Vst::AttrID id) const {
    // A null id finds nothing, so every get answers kResultFalse for it.
    if (id == nullptr) return nullptr;
    const auto found = values_.find(id);
    return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
}

tresult AttributeList::setInt(Vst::AttrID id, int64 value) {
    if (id == nullptr) return kInvalidArgument;
    values_[id] = value;
    return kResultOk;
}

tresult AttributeList::getInt(Vst::AttrID id, int64& value) {
    const int64* held = find<int64>(id);
    if (!held) return kResultFalse;
    value = *held;
    return kResultOk;
}

tresult AttributeList::setFloat(Vst::AttrID id, double value) {
    if (id == nullptr) return kInvalidArgument;
    values_[id] = value;
    return kResultOk;
}

tresult AttributeList::getFloat(Vst::AttrID id, double& value) {
    const double* held = find<double>(id);
    if (!held) return kResultFalse;
    value = *held;
    return kResultOk;
}

tresult AttributeList::setString(Vst::AttrID id, const TChar* string) {
    if (id == nullptr || string == nullptr) return kInvalidArgument;
    values_[id] = std::u16string(string);
    return kResultOk;
}

tresult AttributeList::getString(Vst::AttrID id, TChar* string, uint32 sizeInBytes) {
    const std::u16string* held = find<std::u16string>(id);
    const uint32 units = sizeInBytes / sizeof(TChar);
    if (!held || string == nullptr || units == 0) return kResultFalse;
    // At most units - 1 characters are copied and a zero always ends them, so a longer string is
    // cut: with room for 4 TChar units, "hello" comes back as "hel".
    const std::size_t copied = std::min<std::size_t>(held->size(), units - 1);
    std::copy_n(held->data(), copied, string);
    string[copied] = 0;
    return kResultOk;
}

tresult AttributeList::setBinary(Vst::AttrID id, const void* data, uint32 sizeInBytes) {
    if (id == nullptr || (data == nullptr && sizeInBytes > 0)) return kInvalidArgument;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    values_[id] = std::vector<std::uint8_t>(bytes, bytes + sizeInBytes);
    return kResultOk;
}

tresult AttributeList::getBinary(Vst::AttrID id, const void*& data, uint32& sizeInBytes) {
    const std::vector<std::uint8_t>* held = find<std::vector<std::uint8_t>>(id);
    if (!held) return kResultFalse;
    // data points into the list's own vector and stays valid only until that id is set again or
    // the list is destroyed.
    data = held->data();
    sizeInBytes = static_cast<uint32>(held->size());
    return kResultOk;
}
