package vantor.android;

import vantor.android.service.ClientService;

/** The app store of the build's platform, as configured ("appStore"). */
public final class AppStore {
    private AppStore() {}

    public static void login() { ClientService.get().appStore().loggedIn = true; }
    public static void logout() { ClientService.get().appStore().loggedIn = false; }
    public static String getAppStoreId() { return ClientService.get().appStore().id; }
    public static String getName() { return ClientService.get().appStore().name; }
    public static boolean supportsLoginLogout() { return ClientService.get().appStore().supportsLoginLogout; }
    public static void launchApp(App app) {
        if (app == null) throw new IllegalArgumentException("launchApp: no app");
        app.launch();
    }
}
