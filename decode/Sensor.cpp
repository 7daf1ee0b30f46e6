#include "decode/Sensor.h"

void FreeSensorList(Sensor* head)
{
    while (head) {
        // Deleting a node never follows mNext, so take it first.
        Sensor* next = head->mNext;
        delete head;
        head = next;
    }
}
