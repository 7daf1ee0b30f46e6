#pragma once

#include "decode/Sensor.h"

#include <memory>

// A list of measures under construction: appends at the tail in constant time
// and frees every node it still holds when it goes away, so a list abandoned
// half-built leaks nothing.
class SensorList
{
public:
    SensorList() = default;
    ~SensorList() { FreeSensorList(mHead); }
    SensorList(const SensorList&) = delete;
    SensorList& operator=(const SensorList&) = delete;

    void Append(std::unique_ptr<Sensor> sensor)
    {
        Sensor* node = sensor.release();
        node->mNext = nullptr;
        if (mTail)
            mTail->mNext = node;
        else
            mHead = node;
        mTail = node;
    }

    // Moves every node of `other` to the end of this list, in order.
    void Splice(SensorList& other)
    {
        if (!other.mHead)
            return;
        if (mTail)
            mTail->mNext = other.mHead;
        else
            mHead = other.mHead;
        mTail = other.mTail;
        other.mHead = other.mTail = nullptr;
    }

    // Hands the whole list to the caller.
    Sensor* Release()
    {
        Sensor* head = mHead;
        mHead = mTail = nullptr;
        return head;
    }

private:
    Sensor* mHead = nullptr;
    Sensor* mTail = nullptr;
};
