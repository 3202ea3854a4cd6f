#pragma once

struct LowRecord {
    int value;
};
