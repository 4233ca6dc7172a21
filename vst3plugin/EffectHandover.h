// How the controller reaches the processor's running effect, so its editor
// shows the meter, gate and flutter of the sound the host hears. On connect
// the processor sends the effect's address in a message the host relays;
// the controller trusts it only when the message carries this module's
// token and the address is an effect this module registered and still
// runs. The controller then shares ownership, so an editor over the effect
// outlives a processor the host releases first. User-interface thread.
#pragma once

#include <memory>

#include "hosted/HostedEffect.h"
#include "vst3/FUnknown.h"
#include "vst3/Messages.h"

// Makes a processor's effect findable by its address.
void RegisterEffect(const std::shared_ptr<HostedEffect>& effect);
// Sends the effect to the peer in a message made by the host context's
// IHostApplication. False when the host makes no message.
bool SendEffect(Steinberg::FUnknown* hostContext, Steinberg::Vst::IConnectionPoint* peer, const HostedEffect& effect);
// The running effect the message hands over; null for any other message.
std::shared_ptr<HostedEffect> ReceiveEffect(Steinberg::Vst::IMessage* message);
