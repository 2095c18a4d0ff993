package vantor.android;

import vantor.emulator.Emulator;

/** The app store of the build's platform, as configured ("appStore"). */
public final class AppStore {
    private AppStore() {}

    public static void login() { Emulator.get().appStore().loggedIn = true; }
    public static void logout() { Emulator.get().appStore().loggedIn = false; }
    public static String getAppStoreId() { return Emulator.get().appStore().id; }
    public static String getName() { return Emulator.get().appStore().name; }
    public static boolean supportsLoginLogout() { return Emulator.get().appStore().supportsLoginLogout; }
    public static void launchApp(App app) {
        if (app == null) throw new IllegalArgumentException("launchApp: no app");
        app.launch();
    }
}
