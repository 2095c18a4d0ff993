package vantor.android;

import java.util.Map;

/** The maker's custom server APIs, answered from the configuration ("customApis"). */
public final class CustomApis {
    private CustomApis() {}

    public static InvokeCustomApiCommand invokeApi(String apiMethod, Map<String, Object> apiParams) {
        return new InvokeCustomApiCommand(apiMethod, apiParams);
    }
}
