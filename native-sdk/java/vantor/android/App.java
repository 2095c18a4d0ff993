package vantor.android;

/** One of the maker's apps. */
public interface App {
    String getAppId();
    String getName();
    String getPackageName();
    String getAppUrl();
    String getImageUrl();
    String getAppStoreId();
    void launch();
}
