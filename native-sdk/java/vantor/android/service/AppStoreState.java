package vantor.android.service;

/** The app store of the build's platform: as configured, and whether the user logged in or was sent there. */
public final class AppStoreState {
    public volatile String id = "", name = "";
    public volatile boolean supportsLoginLogout;
    public volatile boolean loggedIn;
    public volatile int launches;
}
