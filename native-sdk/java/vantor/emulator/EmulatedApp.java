package vantor.emulator;

import vantor.android.App;

/** A configured app. Its class has no managed binding, so the managed side wraps it by the App interface. */
final class EmulatedApp implements App {
    final String appId, name, packageName, appUrl, imageUrl, appStoreId;
    private int launches;

    EmulatedApp(String appId, String name, String packageName, String appUrl, String imageUrl, String appStoreId) {
        this.appId = appId;
        this.name = name;
        this.packageName = packageName;
        this.appUrl = appUrl;
        this.imageUrl = imageUrl;
        this.appStoreId = appStoreId;
    }

    @Override public String getAppId() { return appId; }
    @Override public String getName() { return name; }
    @Override public String getPackageName() { return packageName; }
    @Override public String getAppUrl() { return appUrl; }
    @Override public String getImageUrl() { return imageUrl; }
    @Override public String getAppStoreId() { return appStoreId; }
    @Override public synchronized void launch() { launches++; }
    synchronized int launches() { return launches; }

    @Override
    public String toString() { return "App{" + appId + "}"; }
}
