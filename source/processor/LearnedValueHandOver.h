#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vastrel
{
// Learned-controller values on their way from the audio thread to the host. The audio thread
// stores a learned value as the parameter's raw value at once and posts it here; the message
// thread's timer hands it to the host through the parameter, which stores the raw value again.
// That store must never put back a value older than one the audio thread stored meanwhile (the
// parameter would jump back while the controller moves), so a hand-over goes ahead only when no
// newer value was posted after it began, and while one is under way the audio thread leaves the
// raw value to it: its newer value follows at the next hand-over.
class LearnedValueHandOver
{
public:
    explicit LearnedValueHandOver(size_t parameterCount)
        : latest(parameterCount), handingOver(parameterCount), handedOver(parameterCount, 0)
    {
    }

    size_t size() const noexcept { return latest.size(); }

    // Audio thread. Returns whether the caller may store the value as the raw value now.
    bool post(size_t index, float normalisedValue) noexcept
    {
        const auto sequence = sequenceOf(latest[index].load(std::memory_order_relaxed)) + 1;
        // Sequentially consistent, with the two operations of handOver that mirror them: either
        // this sees the hand-over under way, or the hand-over sees this value and stands back.
        latest[index].store(pack(sequence, normalisedValue));
        return ! handingOver[index].load();
    }

    // Message thread: deliver(index, normalisedValue) for each value posted and not handed over
    // yet. A value overtaken by a newer post while it was being taken is left for the next call.
    template <typename Deliver> void handOver(Deliver&& deliver)
    {
        for (size_t index = 0; index < latest.size(); ++index)
        {
            const auto taken = latest[index].load();
            if (sequenceOf(taken) == handedOver[index])
                continue;

            handingOver[index].store(true);
            if (latest[index].load() == taken)
            {
                deliver(index, valueOf(taken));
                handedOver[index] = sequenceOf(taken);
            }
            handingOver[index].store(false);
        }
    }

private:
    // A post is its sequence number in the upper half and the value's bits in the lower, so that
    // one atomic word tells both whether it is new and what it holds.
    static std::uint64_t pack(std::uint32_t sequence, float value) noexcept
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return (std::uint64_t)sequence << 32 | bits;
    }
    static std::uint32_t sequenceOf(std::uint64_t post) noexcept { return (std::uint32_t)(post >> 32); }
    static float valueOf(std::uint64_t post) noexcept
    {
        const auto bits = (std::uint32_t)post;
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

    std::vector<std::atomic<std::uint64_t>> latest; // written by the audio thread
    std::vector<std::atomic<bool>> handingOver;     // written by the message thread
    std::vector<std::uint32_t> handedOver;          // message thread only
};
} // namespace vastrel
