/*
 * Follows a login and a profile request through the social plugin held by ServicePlugins. The
 * offline plugin answers a login from the scheduler, not from inside the call, so the tests step
 * the director's scheduler by hand to see when the answer lands and who gets it. A plugin that
 * records its calls then takes its place to show what FacebookManager asks for. The fixture resets
 * the plugin around each test, so neither a listener nor a pending answer carries over.
 */
#include "game/services/FacebookManager.h"
#include "engine/scene/Director.h"
#include "game/services/OfflineSocialPlugin.h"
#include "game/services/ServicePlugins.h"
#include "game/services/ServicesTestEnvironment.h"
#include "game/services/SocialListener.h"
#include "game/services/SocialPlugin.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void stepFrame()
{
    pe::Director::getInstance()->getScheduler().update(kFrame);
}

class RecordingListener : public SocialListener {
public:
    void onLogin(bool success, const std::string& message) override
    {
        logins.push_back((success ? "ok: " : "failed: ") + message);
    }
    std::vector<std::string> logins;
};

class FacebookManagerTest : public ::testing::Test {
protected:
    // With no plugin set, social() hands out the offline one, which the login tests rely on.
    void SetUp() override { ServicePlugins::setSocial(nullptr); }
    // Runs before m_env is destroyed, so a plugin set by the test is gone while the environment
    // still stands.
    void TearDown() override { ServicePlugins::setSocial(nullptr); }

    ServicesTestEnvironment m_env{ServicesTestEnvironment::fixture("theme")};
};

TEST_F(FacebookManagerTest, LoginFailsOnTheNextFrame)
{
    // This reference holds only until the next setSocial(), which replaces the plugin behind it.
    SocialPlugin& social = ServicePlugins::social();
    RecordingListener listener;
    social.setListener(&listener);
    EXPECT_FALSE(social.isLoggedIn());
    EXPECT_EQ(social.getUserID(), "");

    social.login();
    // The caller must not be called back from inside login() itself.
    EXPECT_TRUE(listener.logins.empty());
    stepFrame();
    EXPECT_EQ(listener.logins, (std::vector<std::string>{"failed: Social network not available"}));
    // A further frame shows that the answer is given once and not repeated.
    stepFrame();
    EXPECT_EQ(listener.logins.size(), 1u);
    EXPECT_FALSE(social.isLoggedIn());

    // Two attempts within one frame get one answer each.
    social.login();
    social.login();
    stepFrame();
    // One answer from the first login plus two from this frame makes three.
    EXPECT_EQ(listener.logins.size(), 3u);
    // The listener is a local of this test while the plugin lives on until TearDown(), so it is
    // detached first.
    social.setListener(nullptr);
}

TEST_F(FacebookManagerTest, TheAnswerGoesToTheListenerInPlaceWhenItArrives)
{
    SocialPlugin& social = ServicePlugins::social();
    RecordingListener first;
    RecordingListener second;
    social.setListener(&first);
    social.login();
    social.setListener(&second);
    stepFrame();
    EXPECT_TRUE(first.logins.empty());
    EXPECT_EQ(second.logins.size(), 1u);

    // Without a listener the answer is dropped.
    social.login();
    social.setListener(nullptr);
    stepFrame();
    EXPECT_EQ(second.logins.size(), 1u);
}

TEST_F(FacebookManagerTest, APluginReplacedBeforeItsAnswerCallsNobody)
{
    RecordingListener listener;
    ServicePlugins::social().setListener(&listener);
    ServicePlugins::social().login();
    // Replacing the plugin between login() and the frame must cancel the scheduled answer along
    // with its owner.
    ServicePlugins::setSocial(std::make_unique<OfflineSocialPlugin>());
    stepFrame();
    EXPECT_TRUE(listener.logins.empty());
}

class RecordingSocialPlugin : public SocialPlugin {
public:
    explicit RecordingSocialPlugin(std::vector<std::string>& calls) : m_calls(calls) {}
    void init() override { m_calls.push_back("init"); }
    void setListener(SocialListener*) override {}
    SocialListener* getListener() const override { return nullptr; }
    bool isLoggedIn() const override { return false; }
    void login() override { m_calls.push_back("login"); }
    std::string getUserID() const override
    {
        // Allowed in a const method because m_calls is a reference, and the vector it names is not
        // const.
        m_calls.push_back("getUserID");
        return {};
    }
    void api(const std::string& path, HttpMethod method, const Parameters& parameters, const std::string& tag) override
    {
        // A Get for "me" without parameters and with tag "me" is recorded as "api me GET 0 me".
        m_calls.push_back("api " + path + (method == HttpMethod::Get ? " GET " : " other ")
                          + std::to_string(parameters.size()) + " " + tag);
    }

private:
    // Owned by the test, so the vector must outlive any call made to the plugin.
    std::vector<std::string>& m_calls;
};

TEST_F(FacebookManagerTest, GetMyInfoAsksForTheProfile)
{
    FacebookManager* facebook = FacebookManager::getInstance();
    ASSERT_EQ(FacebookManager::getInstance(), facebook);
    std::vector<std::string> calls;
    ServicePlugins::setSocial(std::make_unique<RecordingSocialPlugin>(calls));
    facebook->GetMyInfo();
    EXPECT_EQ(calls, (std::vector<std::string>{"getUserID", "api me GET 0 me"}));

    // The offline plugin logs the request it cannot send.
    ServicePlugins::setSocial(nullptr);
    facebook->GetMyInfo();
    EXPECT_TRUE(m_env.logged("Social: request GET me (0 parameters, tag me) not sent: not logged in"));
}

} // namespace
