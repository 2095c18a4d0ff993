package vantor.bridge;

/** The managed side's proxy for remote configuration ("cargo") changes. */
public final class DetectEnvarsCargoChangeCallbackProxy {
    public static final String NATIVE_CLASS_NAME = "vantor.bridge.DetectEnvarsCargoChangeCallbackProxy";

    private DetectEnvarsCargoChangeCallbackProxy() {}

    public interface UnityProxy {
        void onDetectEnvarsCargoChange(int callbackType, int callbackId, String cargo);
    }
}
