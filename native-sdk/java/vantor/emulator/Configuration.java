package vantor.emulator;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

import vantor.android.takeover.TakeoverException;

/**
 * A configuration of the emulator as read ({@link ConfigurationReader}): each section, with what
 * is not given left at its default (or null where the emulator's state keeps its value).
 */
final class Configuration {
    /** The device identifiers' names, by the numbers of DeviceIdentifier.Type. */
    static final String[] ID_TYPES = {"InstallId", "TelephonyDeviceId", "Odin1", "OpenUdid", "AndroidId",
        "AdvertisingId", "MacAddress", "SerialNo", "VendorId"};

    /** How long a takeover's content takes to load when its configuration does not say. */
    static final double DEFAULT_LOAD_SECONDS = 0.5;

    /** Children's apps: a shown takeover offers a close, or is gone, within this many seconds. */
    static final double MAX_SECONDS_WITHOUT_CLOSE = 5.0;

    /** What a run starts from before any configuration is loaded. */
    static final String BUILT_IN = "{\"cargo\":{\"StageSelectRate\":3},\"events\":{"
            + "\"mainmenu\":{\"availableCount\":1,\"precise\":true,\"outcome\":\"shown\",\"dismissAfterSeconds\":2},"
            + "\"stageselect\":{\"availableCount\":1,\"precise\":true,\"outcome\":\"shown\",\"dismissAfterSeconds\":2}}}";

    Map<String, Object> cargo = new LinkedHashMap<>();
    Map<String, Event> events = new LinkedHashMap<>();
    Boolean ready;
    Integer ageRating;
    Map<String, Boolean> privacy = new LinkedHashMap<>();
    String[] deviceIds = new String[ID_TYPES.length];
    List<EmulatedApp> apps = new ArrayList<>();
    Map<String, Object> appStore;
    Map<String, Api> customApis = new LinkedHashMap<>();
    List<Notification> notifications = new ArrayList<>();
    MemberService.State membership;
    MessageService.State messaging;

    /** A takeover for an app event. */
    static final class Event {
        int availableCount = 1;
        boolean precise = true;
        String outcome;
        double dismissAfterSeconds = 1.0;
        double loadSeconds = DEFAULT_LOAD_SECONDS;
        boolean closeButton;
        String exception;
    }

    /** A custom API's answer: its result, or an error. */
    static final class Api {
        Map<String, Object> result;
        String errorMessage, errorType = "", errorSubtype = "";
    }

    /** A notification raised {@code at} seconds from loading; {@code value} as its kind reads it. */
    static final class Notification {
        double at;
        String kind;
        Object value;
    }

    /** The takeover exception class of that simple name, or null. */
    static Class<? extends TakeoverException> takeoverException(String simpleName) {
        if (!simpleName.matches("[A-Za-z]+")) return null;
        try {
            Class<?> c = Class.forName("vantor.android.takeover." + simpleName);
            return TakeoverException.class.isAssignableFrom(c) ? c.asSubclass(TakeoverException.class) : null;
        } catch (ClassNotFoundException ex) {
            return null;
        }
    }

    /** A takeover exception of the named class (a plain one when it cannot be made) with {@code message}. */
    static TakeoverException makeException(String simpleName, String message) {
        try {
            return takeoverException(simpleName).getConstructor(String.class).newInstance(message);
        } catch (ReflectiveOperationException ex) {
            return new TakeoverException(message);
        }
    }

}
