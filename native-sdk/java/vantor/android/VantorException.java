package vantor.android;

/** Base of the service's exceptions. */
public class VantorException extends RuntimeException {
    public VantorException(String message) {
        super(message);
    }
}
