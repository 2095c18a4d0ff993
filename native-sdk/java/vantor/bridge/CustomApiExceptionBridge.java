package vantor.bridge;

import vantor.android.CustomApiException;
import vantor.bridgehelper.ObjectManager;

/** The custom-API exception's own members (the bridge core's CustomApiException calls them). */
public final class CustomApiExceptionBridge {
    private CustomApiExceptionBridge() {}

    private static CustomApiException of(long id) {
        return ObjectManager.get(id, CustomApiException.class);
    }

    public static String getType___String(long id) { return of(id).getType(); }
    public static void setType___void_String(long id, String type) { of(id).setType(type); }
    public static String getSubtype___String(long id) { return of(id).getSubtype(); }
    public static void setSubtype___void_String(long id, String subtype) { of(id).setSubtype(subtype); }
}
