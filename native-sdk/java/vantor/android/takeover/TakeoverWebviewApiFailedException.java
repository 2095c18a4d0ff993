package vantor.android.takeover;

public class TakeoverWebviewApiFailedException extends TakeoverWebviewException {
    public TakeoverWebviewApiFailedException(String message) {
        super(message);
    }
}
