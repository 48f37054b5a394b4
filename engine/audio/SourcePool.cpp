/*
 * Shares a fixed set of OpenAL sources among all sounds through handles made of a slot index and a
 * generation. acquire claims a slot, and free, reached by release, by a takeover or by
 * detachBuffer, raises the slot's generation so that older handles no longer match. A sound that
 * ends by itself changes nothing here: its handle stays live, but the slot counts as idle and the
 * next acquire may take it.
 */
#include "engine/audio/SourcePool.h"

#include "engine/core/Log.h"

#include <AL/al.h>

namespace engine {

SourcePool::SourcePool(int count) {
    for (int i = 0; i < count; ++i) {
        ALuint id = 0;
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR) {
            logWarn("audio: only ", i, " of ", count, " sound sources could be made");
            break;
        }
        Slot slot;
        slot.source = id;
        slots_.push_back(slot);
    }
}

SourcePool::~SourcePool() {
    for (Slot& slot : slots_) {
        alSourceStop(slot.source);
        alSourcei(slot.source, AL_BUFFER, 0);
        alDeleteSources(1, &slot.source);
    }
}

// A claimed source that was never started is in the initial state and counts as idle too, so a
// caller has to start it before anyone acquires again, or it may be handed out twice.
bool SourcePool::sounding(const Slot& slot) const {
    if (!slot.claimed) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

const SourcePool::Slot* SourcePool::live(SourceHandle handle) const {
    if (handle.slot < 0 || handle.slot >= size()) return nullptr;
    const Slot& slot = slots_[handle.slot];
    return slot.claimed && slot.generation == handle.generation ? &slot : nullptr;
}

void SourcePool::free(Slot& slot) {
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, 0);
    slot.claimed = false;
    ++slot.generation;
}

SourceHandle SourcePool::acquire(int priority) {
    Slot* chosen = nullptr;
    Slot* victim = nullptr;
    for (Slot& slot : slots_) {
        if (!sounding(slot)) {
            chosen = &slot;
            break;
        }
        // The highest number loses, then the lowest startOrder: with priorities 10, 200, 200 and
        // orders 5, 9, 7 the third slot becomes the victim.
        if (!victim || slot.priority > victim->priority ||
            (slot.priority == victim->priority && slot.startOrder < victim->startOrder))
            victim = &slot;
    }
    // Equal priority is enough to take over: a request at 128 cuts a victim at 128 or 200, but
    // gets an empty handle if the victim is at 100.
    if (!chosen && victim && victim->priority >= priority) chosen = victim;
    if (!chosen) return {};
    // This has to run before the handle is built, because it raises the generation the new handle
    // must carry.
    free(*chosen);
    chosen->claimed = true;
    chosen->priority = priority;
    chosen->startOrder = nextOrder_++;
    return {static_cast<int>(chosen - slots_.data()), chosen->generation};
}

void SourcePool::release(SourceHandle handle) {
    if (live(handle)) free(slots_[handle.slot]);
}

unsigned SourcePool::source(SourceHandle handle) const {
    const Slot* slot = live(handle);
    return slot ? slot->source : 0;
}

bool SourcePool::isPlaying(SourceHandle handle) const {
    const Slot* slot = live(handle);
    return slot && sounding(*slot);
}

void SourcePool::setPriority(SourceHandle handle, int priority) {
    if (live(handle)) slots_[handle.slot].priority = priority;
}

// A finished sound keeps its buffer attached until its slot is freed, so silent slots are checked
// as well as sounding ones.
void SourcePool::detachBuffer(unsigned buffer) {
    for (Slot& slot : slots_) {
        ALint attached = 0;
        alGetSourcei(slot.source, AL_BUFFER, &attached);
        if (static_cast<unsigned>(attached) != buffer) continue;
        if (slot.claimed) {
            free(slot);
        } else {
            alSourceStop(slot.source);
            alSourcei(slot.source, AL_BUFFER, 0);
        }
    }
}

int SourcePool::busyCount() const {
    int busy = 0;
    for (const Slot& slot : slots_) busy += sounding(slot) ? 1 : 0;
    return busy;
}

} // namespace engine
