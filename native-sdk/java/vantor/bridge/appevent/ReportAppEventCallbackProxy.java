package vantor.bridge.appevent;

/** The managed side's proxy for reported app events. */
public final class ReportAppEventCallbackProxy {
    public static final String NATIVE_CLASS_NAME = "vantor.bridge.appevent.ReportAppEventCallbackProxy";

    private ReportAppEventCallbackProxy() {}

    public interface UnityProxy {
        void onReportAppEvent(int callbackType, int callbackId, String eventName, String parameters, String callbackContext);
    }
}
