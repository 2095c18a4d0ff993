package vantor.bridge.takeover;

/** The managed side's takeover callback proxy: callback type, callback id, then JSON texts. */
public final class TakeoverCallbackProxy {
    public static final String NATIVE_CLASS_NAME = "vantor.bridge.takeover.TakeoverCallbackProxy";

    private TakeoverCallbackProxy() {}

    public interface UnityProxy {
        void onStartTakeoverRequest(int callbackType, int callbackId, String takeoverEvent);
        void onLoadTakeover(int callbackType, int callbackId, String takeoverEvent, String takeoverResponse);
        void onDismissTakeover(int callbackType, int callbackId, String takeoverEvent);
        void onFailTakeover(int callbackType, int callbackId, String takeoverEvent, String exception);
        void onEndTakeoverRequest(int callbackType, int callbackId, String takeoverEvent);
    }
}
