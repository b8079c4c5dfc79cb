#pragma once

// Wizard tests start from the state after start-up (see SettingsFixture), with no modifier
// key held, and leave none behind.
#include "../settings/SettingsFixture.h"

#include "platform/Modifiers.h"

class WizardFixture : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        Modifiers::setForTesting(Modifiers::State{});
    }
    void TearDown() override
    {
        Modifiers::setForTesting(std::nullopt);
        SettingsFixture::TearDown();
    }
};
