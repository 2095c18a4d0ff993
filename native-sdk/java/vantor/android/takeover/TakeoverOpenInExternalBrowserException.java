package vantor.android.takeover;

public class TakeoverOpenInExternalBrowserException extends TakeoverException {
    public TakeoverOpenInExternalBrowserException(String message) {
        super(message);
    }
}
